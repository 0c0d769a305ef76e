#include "platform/phone/telephony_modem.h"

#include <algorithm>
#include <cstdio>

#include "platform/dbus/bus_connection.h"
#include "platform/notifications/state_notifications.h"
#include "platform/phone/caller_id.h"
#include "platform/phone/simulated_phone.h"
#include "platform/phone/tel_reply.h"

namespace platform {

const char* const call_audio_name = "org.mobian_project.CallAudio";
const char* const call_audio_path = "/org/mobian_project/CallAudio";

namespace {

const wchar_t* const kCellularLine = L"Cellular Line";
const char* const kCallAudioInterface = "org.mobian_project.CallAudio";
// callaudiod's CallAudioSpeakerState for a speaker that is on.
constexpr std::uint32_t kSpeakerOn = 1;

}  // namespace

TelephonyModem::TelephonyModem(ModemSettings settings, bool watch)
    : settings_(std::move(settings)) {
    if (settings_.system_bus.empty())
        settings_.system_bus = system_bus_address();
    if (settings_.session_bus.empty())
        settings_.session_bus = session_bus_address();
    if (watch) {
        watcher_.reset(new ModemWatcher(settings_));
        watcher_->start();
    }
}

TelephonyModem::~TelephonyModem() {
    stop_watching();
}

void TelephonyModem::stop_watching() {
    if (watcher_)
        watcher_->stop();
}

BusConnection* TelephonyModem::bus_locked(std::unique_ptr<BusConnection>& bus,
                                          const std::string& address, const char* which,
                                          bool& complained) {
    if (bus && !bus->is_open())
        bus.reset();
    if (!bus) {
        std::string error;
        bus = BusConnection::connect(address, settings_.timeout_ms, &error);
        if (!bus && !complained)
            std::fprintf(stderr, "phone: no %s bus (%s)\n", which, error.c_str());
        complained = !bus;
    }
    return bus.get();
}

void TelephonyModem::line_shutdown_done_locked() {
    if (lines_open_locked().empty()) {
        call_paths_.clear();
        call_handles_.clear();
    }
}

TelResult TelephonyModem::line_get_dev_caps(LineAppHandle app, std::uint32_t device,
                                            std::uint32_t version, LineDevCaps* caps) {
    MutexLock guard(mutex_);
    TelResult checked = check_line_locked(app, device, &version, TelStep::line_get_dev_caps);
    if (checked != tel_ok)
        return checked;
    ReplyLayout layout(sizeof(LineDevCaps));
    LineDevCaps fixed;
    fixed.line_name = layout.add_text(kCellularLine);
    fixed.max_calls = static_cast<std::uint32_t>(modem_max_calls);
    return layout.write(caps, fixed, [](LineDevCaps& f) { f.line_name = TelText(); });
}

TelResult TelephonyModem::line_get_new_calls(LineHandle line, std::uint32_t select,
                                             LineCallList* list) {
    MutexLock guard(mutex_);
    if (!open_line_locked(line))
        return tel_error_bad_handle;
    if (select != line_call_select_line)
        return tel_error_bad_argument;
    std::vector<ModemCall> calls;
    if (BusConnection* bus =
            bus_locked(system_, settings_.system_bus, "system", system_complained_)) {
        std::string error;
        if (!read_modem_calls(*bus, &calls, &error))
            std::fprintf(stderr, "phone: ModemManager: %s: no calls\n", error.c_str());
    }
    std::vector<CallHandle> handles;
    std::map<CallHandle, std::string> paths;
    std::map<std::string, CallHandle> back;
    for (const ModemCall& c : calls) {
        auto known = call_handles_.find(c.path);
        CallHandle handle = known != call_handles_.end() ? known->second : new_handle_locked();
        handles.push_back(handle);
        paths[handle] = c.path;
        back[c.path] = handle;
    }
    // Handles of calls that have gone are forgotten with them.
    call_paths_ = std::move(paths);
    call_handles_ = std::move(back);
    return write_call_list(handles, list);
}

bool TelephonyModem::read_call_locked(CallHandle call, ModemCall* out) {
    auto path = call_paths_.find(call);
    if (path == call_paths_.end())
        return false;
    BusConnection* bus = bus_locked(system_, settings_.system_bus, "system", system_complained_);
    if (!bus)
        return false;
    std::string error;
    if (!read_modem_call(*bus, path->second, out, &error)) {
        std::fprintf(stderr, "phone: ModemManager: call %s: %s\n", path->second.c_str(),
                     error.c_str());
        return false;
    }
    return true;
}

TelResult TelephonyModem::line_get_call_status(CallHandle call, LineCallStatus* status) {
    MutexLock guard(mutex_);
    ModemCall found;
    if (!read_call_locked(call, &found))
        return tel_error_bad_handle;
    ReplyLayout layout(sizeof(LineCallStatus));
    LineCallStatus fixed;
    fixed.call_state = line_call_state(found.state);
    return layout.write(status, fixed, [](LineCallStatus&) {});
}

TelResult TelephonyModem::line_get_call_info(CallHandle call, LineCallInfo* info) {
    MutexLock guard(mutex_);
    ModemCall found;
    if (!read_call_locked(call, &found))
        return tel_error_bad_handle;
    ReplyLayout layout(sizeof(LineCallInfo));
    LineCallInfo fixed;
    fixed.media_mode = line_media_interactive_voice;
    CallParty party;
    party.call = found.path;
    party.outgoing = found.direction == ModemCallDirection::outgoing;
    party.number = found.number;
    fixed.origin = found.direction == ModemCallDirection::unknown
                       ? line_origin_unknown
                       : (party.outgoing ? line_origin_outbound : line_origin_inbound);
    add_call_party(layout, fixed, party);
    return layout.write(info, fixed, [](LineCallInfo& f) {
        f.caller_id = f.caller_id_name = f.called_id = f.called_id_name = TelText();
    });
}

bool TelephonyModem::read_speaker_locked(bool* on) {
    BusConnection* bus =
        bus_locked(session_, settings_.session_bus, "session", session_complained_);
    if (!bus)
        return false;
    std::string error;
    Variant state = bus->property(call_audio_name, call_audio_path, kCallAudioInterface,
                                  "SpeakerState", &error, BusStart::on_demand);
    if (!state || !g_variant_is_of_type(state.get(), G_VARIANT_TYPE_UINT32)) {
        std::fprintf(stderr, "phone: callaudiod: SpeakerState: %s\n",
                     state ? "not a number" : error.c_str());
        return false;
    }
    *on = g_variant_get_uint32(state.get()) == kSpeakerOn;
    return true;
}

bool TelephonyModem::speaker_on() {
    MutexLock guard(mutex_);
    bool on = false;
    return read_speaker_locked(&on) && on;
}

TelResult TelephonyModem::phone_set_hook_switch(PhoneHandle phone, std::uint32_t hook_devices,
                                                std::uint32_t mode) {
    bool known = false;
    bool on = false;
    TelResult result = tel_ok;
    {
        MutexLock guard(mutex_);
        if (!open_phone_locked(phone))
            return tel_error_bad_handle;
        if (!hook_request_valid(hook_devices, mode))
            return tel_error_bad_argument;
        BusConnection* bus =
            bus_locked(session_, settings_.session_bus, "session", session_complained_);
        if (!bus)
            return tel_error_failed;
        std::string error;
        Variant reply =
            bus->call(call_audio_name, call_audio_path, kCallAudioInterface, "EnableSpeaker",
                      g_variant_new("(b)", mode == phone_hook_mode_speaker), "(b)", &error,
                      BusStart::on_demand);
        gboolean done = FALSE;
        if (reply)
            g_variant_get(reply.get(), "(b)", &done);
        if (!done) {
            std::fprintf(stderr, "phone: callaudiod: %s\n",
                         reply ? "EnableSpeaker failed" : error.c_str());
            result = tel_error_failed;
        }
        // Whatever was asked, the published state is what callaudiod says.
        known = read_speaker_locked(&on);
    }
    // Published outside the lock: programs may be started for it.
    if (known)
        (void)set_state_value(RegistryRoot::local_machine, hardware_state_key, L"Speaker",
                              registry_dword(on ? 1 : 0));
    return result;
}

}  // namespace platform
