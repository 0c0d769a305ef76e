#include "platform/phone/telephony_modem.h"

#include <algorithm>
#include <cstdio>

#include "platform/dbus/bus_connection.h"
#include "platform/notifications/state_notifications.h"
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

bool contains(const std::vector<std::uint32_t>& list, std::uint32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void erase(std::vector<std::uint32_t>& list, std::uint32_t value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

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

int TelephonyModem::open_handles() {
    MutexLock guard(mutex_);
    return static_cast<int>(line_apps_.size() + phone_apps_.size() + lines_open_.size() +
                            phones_open_.size());
}

TelResult TelephonyModem::line_initialize(const std::wstring&, LineAppHandle* app,
                                          std::uint32_t* devices) {
    if (!app || !devices)
        return tel_error_bad_argument;
    MutexLock guard(mutex_);
    *app = next_handle_++;
    line_apps_.push_back(*app);
    *devices = 1;
    return tel_ok;
}

TelResult TelephonyModem::line_shutdown(LineAppHandle app) {
    MutexLock guard(mutex_);
    if (!contains(line_apps_, app))
        return tel_error_bad_handle;
    erase(line_apps_, app);
    for (auto it = lines_open_.begin(); it != lines_open_.end();)
        it = it->second == app ? lines_open_.erase(it) : std::next(it);
    if (lines_open_.empty()) {
        call_paths_.clear();
        call_handles_.clear();
    }
    return tel_ok;
}

TelResult TelephonyModem::line_negotiate_api_version(LineAppHandle app, std::uint32_t device,
                                                     std::uint32_t low, std::uint32_t high,
                                                     std::uint32_t* version) {
    MutexLock guard(mutex_);
    if (!contains(line_apps_, app))
        return tel_error_bad_handle;
    if (device != 0)
        return tel_error_bad_device;
    return negotiate_tel_version(low, high, version);
}

TelResult TelephonyModem::line_get_dev_caps(LineAppHandle app, std::uint32_t device,
                                            std::uint32_t version, LineDevCaps* caps) {
    MutexLock guard(mutex_);
    if (!contains(line_apps_, app))
        return tel_error_bad_handle;
    if (device != 0)
        return tel_error_bad_device;
    if (version < tel_version_low || version > tel_version_high)
        return tel_error_incompatible_version;
    ReplyLayout layout(sizeof(LineDevCaps));
    LineDevCaps fixed;
    fixed.line_name = layout.add_text(kCellularLine);
    fixed.max_calls = static_cast<std::uint32_t>(modem_max_calls);
    return layout.write(caps, fixed, [](LineDevCaps& f) { f.line_name = TelText(); });
}

TelResult TelephonyModem::line_open(LineAppHandle app, std::uint32_t device, std::uint32_t version,
                                    std::uint32_t, LineHandle* line) {
    if (!line)
        return tel_error_bad_argument;
    MutexLock guard(mutex_);
    if (!contains(line_apps_, app))
        return tel_error_bad_handle;
    if (device != 0)
        return tel_error_bad_device;
    if (version < tel_version_low || version > tel_version_high)
        return tel_error_incompatible_version;
    *line = next_handle_++;
    lines_open_[*line] = app;
    return tel_ok;
}

TelResult TelephonyModem::line_close(LineHandle line) {
    MutexLock guard(mutex_);
    return lines_open_.erase(line) ? tel_ok : tel_error_bad_handle;
}

TelResult TelephonyModem::line_get_new_calls(LineHandle line, std::uint32_t select,
                                             LineCallList* list) {
    MutexLock guard(mutex_);
    if (!lines_open_.count(line))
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
        CallHandle handle = known != call_handles_.end() ? known->second : next_handle_++;
        handles.push_back(handle);
        paths[handle] = c.path;
        back[c.path] = handle;
    }
    // Handles of calls that have gone are forgotten with them.
    call_paths_ = std::move(paths);
    call_handles_ = std::move(back);
    ReplyLayout layout(sizeof(LineCallList));
    LineCallList fixed;
    fixed.call_count = static_cast<std::uint32_t>(handles.size());
    if (!handles.empty()) {
        std::string bytes(handles.size() * sizeof(CallHandle), '\0');
        std::memcpy(&bytes[0], handles.data(), bytes.size());
        TelText part = layout.add(bytes);
        fixed.calls_offset = part.offset;
        fixed.calls_size = part.size;
    }
    return layout.write(list, fixed, [](LineCallList& f) { f.calls_offset = f.calls_size = 0; });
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
    bool outgoing = found.direction == ModemCallDirection::outgoing;
    fixed.origin = found.direction == ModemCallDirection::unknown
                       ? line_origin_unknown
                       : (outgoing ? line_origin_outbound : line_origin_inbound);
    if (!found.number.empty())
        (outgoing ? fixed.called_id : fixed.caller_id) = layout.add_text(found.number);
    return layout.write(info, fixed, [](LineCallInfo& f) {
        f.caller_id = f.caller_id_name = f.called_id = f.called_id_name = TelText();
    });
}

TelResult TelephonyModem::phone_initialize(const std::wstring&, std::uint32_t, PhoneAppHandle* app,
                                           std::uint32_t* devices, std::uint32_t* version) {
    if (!app || !devices || !version)
        return tel_error_bad_argument;
    MutexLock guard(mutex_);
    if (*version < tel_version_low)
        return tel_error_incompatible_version;
    *version = std::min(*version, tel_version_high);
    *app = next_handle_++;
    phone_apps_.push_back(*app);
    *devices = 1;
    return tel_ok;
}

TelResult TelephonyModem::phone_shutdown(PhoneAppHandle app) {
    MutexLock guard(mutex_);
    if (!contains(phone_apps_, app))
        return tel_error_bad_handle;
    erase(phone_apps_, app);
    for (auto it = phones_open_.begin(); it != phones_open_.end();)
        it = it->second == app ? phones_open_.erase(it) : std::next(it);
    return tel_ok;
}

TelResult TelephonyModem::phone_negotiate_api_version(PhoneAppHandle app, std::uint32_t device,
                                                      std::uint32_t low, std::uint32_t high,
                                                      std::uint32_t* version) {
    MutexLock guard(mutex_);
    if (!contains(phone_apps_, app))
        return tel_error_bad_handle;
    if (device != 0)
        return tel_error_bad_device;
    return negotiate_tel_version(low, high, version);
}

TelResult TelephonyModem::phone_open(PhoneAppHandle app, std::uint32_t device,
                                     std::uint32_t version, std::uint32_t, PhoneHandle* phone) {
    if (!phone)
        return tel_error_bad_argument;
    MutexLock guard(mutex_);
    if (!contains(phone_apps_, app))
        return tel_error_bad_handle;
    if (device != 0)
        return tel_error_bad_device;
    if (version < tel_version_low || version > tel_version_high)
        return tel_error_incompatible_version;
    *phone = next_handle_++;
    phones_open_[*phone] = app;
    return tel_ok;
}

bool TelephonyModem::read_speaker_locked(bool* on) {
    BusConnection* bus =
        bus_locked(session_, settings_.session_bus, "session", session_complained_);
    if (!bus)
        return false;
    std::string error;
    Variant state = bus->property(call_audio_name, call_audio_path, kCallAudioInterface,
                                  "SpeakerState", &error);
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
        if (!phones_open_.count(phone))
            return tel_error_bad_handle;
        if (!(hook_devices & phone_hook_device_speaker) ||
            (mode != phone_hook_mode_onhook && mode != phone_hook_mode_speaker))
            return tel_error_bad_argument;
        BusConnection* bus =
            bus_locked(session_, settings_.session_bus, "session", session_complained_);
        if (!bus)
            return tel_error_failed;
        std::string error;
        Variant reply =
            bus->call(call_audio_name, call_audio_path, kCallAudioInterface, "EnableSpeaker",
                      g_variant_new("(b)", mode == phone_hook_mode_speaker), "(b)", &error);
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
        set_state_value(RegistryRoot::local_machine, hardware_state_key, L"Speaker",
                        registry_dword(on ? 1 : 0));
    return result;
}

TelResult TelephonyModem::phone_close(PhoneHandle phone) {
    MutexLock guard(mutex_);
    return phones_open_.erase(phone) ? tel_ok : tel_error_bad_handle;
}

}  // namespace platform
