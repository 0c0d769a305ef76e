#include "platform/phone/telephony_simulation.h"

#include <algorithm>
#include <cstring>

#include "platform/notifications/state_notifications.h"
#include "platform/phone/tel_reply.h"

namespace platform {
namespace {

const wchar_t* const kCellularLine = L"Cellular Line";

bool contains(const std::vector<std::uint32_t>& list, std::uint32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void erase(std::vector<std::uint32_t>& list, std::uint32_t value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

std::uint32_t call_state(CallState state) {
    switch (state) {
        case CallState::ringing:
            return line_call_state_offering;
        case CallState::dialing:
            return line_call_state_dialing;
        case CallState::talking:
            return line_call_state_connected;
        case CallState::held:
            return line_call_state_onhold;
    }
    return line_call_state_idle;
}

}  // namespace

TelephonySimulation::TelephonySimulation() {
    MutexLock guard(mutex_);
    lines_ = {L"Data Line", kCellularLine};
    hook_modes_.assign(1, 0);
}

void TelephonySimulation::set_lines(std::vector<std::wstring> names) {
    MutexLock guard(mutex_);
    lines_ = std::move(names);
}

void TelephonySimulation::set_phone_devices(std::uint32_t count) {
    MutexLock guard(mutex_);
    hook_modes_.assign(count, 0);
}

void TelephonySimulation::fail(TelStep step, int device, int after) {
    MutexLock guard(mutex_);
    failures_.push_back({step, device, after});
}

void TelephonySimulation::clear_failures() {
    MutexLock guard(mutex_);
    failures_.clear();
}

std::uint32_t TelephonySimulation::hook_mode(std::uint32_t device) {
    MutexLock guard(mutex_);
    return device < hook_modes_.size() ? hook_modes_[device] : 0;
}

int TelephonySimulation::open_handles() {
    MutexLock guard(mutex_);
    return static_cast<int>(line_apps_.size() + phone_apps_.size() + lines_open_.size() +
                            phones_open_.size());
}

bool TelephonySimulation::fails_locked(TelStep step, std::uint32_t device) {
    for (Failure& f : failures_) {
        if (f.step != step || (f.device >= 0 && static_cast<std::uint32_t>(f.device) != device))
            continue;
        if (f.after > 0) {
            --f.after;
            continue;
        }
        return true;
    }
    return false;
}

bool TelephonySimulation::is_cellular_locked(std::uint32_t device) const {
    return device < lines_.size() && lines_[device] == kCellularLine;
}

bool TelephonySimulation::find_call_locked(CallHandle call, SimulatedCall* out) {
    // A call exists for whoever has a line open on the cellular line.
    bool watched = false;
    for (const auto& entry : lines_open_)
        watched = watched || is_cellular_locked(entry.second.device);
    if (!watched || call == 0)
        return false;
    for (const SimulatedCall& c : SimulatedPhone().calls()) {
        if (c.id == call) {
            *out = c;
            return true;
        }
    }
    return false;
}

TelResult TelephonySimulation::line_initialize(const std::wstring&, LineAppHandle* app,
                                               std::uint32_t* devices) {
    if (!app || !devices)
        return tel_error_bad_argument;
    MutexLock guard(mutex_);
    if (fails_locked(TelStep::line_initialize, 0))
        return tel_error_failed;
    *app = next_handle_++;
    line_apps_.push_back(*app);
    *devices = static_cast<std::uint32_t>(lines_.size());
    return tel_ok;
}

TelResult TelephonySimulation::line_shutdown(LineAppHandle app) {
    MutexLock guard(mutex_);
    if (!contains(line_apps_, app))
        return tel_error_bad_handle;
    erase(line_apps_, app);
    for (auto it = lines_open_.begin(); it != lines_open_.end();)
        it = it->second.app == app ? lines_open_.erase(it) : std::next(it);
    return tel_ok;
}

TelResult TelephonySimulation::line_negotiate_api_version(LineAppHandle app, std::uint32_t device,
                                                          std::uint32_t low, std::uint32_t high,
                                                          std::uint32_t* version) {
    MutexLock guard(mutex_);
    if (!contains(line_apps_, app))
        return tel_error_bad_handle;
    if (device >= lines_.size())
        return tel_error_bad_device;
    if (fails_locked(TelStep::line_negotiate, device))
        return tel_error_failed;
    return negotiate_tel_version(low, high, version);
}

TelResult TelephonySimulation::line_get_dev_caps(LineAppHandle app, std::uint32_t device,
                                                 std::uint32_t version, LineDevCaps* caps) {
    MutexLock guard(mutex_);
    if (!contains(line_apps_, app))
        return tel_error_bad_handle;
    if (device >= lines_.size())
        return tel_error_bad_device;
    if (version < tel_version_low || version > tel_version_high)
        return tel_error_incompatible_version;
    if (fails_locked(TelStep::line_get_dev_caps, device))
        return tel_error_failed;
    ReplyLayout layout(sizeof(LineDevCaps));
    LineDevCaps fixed;
    fixed.line_name = layout.add_text(lines_[device]);
    fixed.max_calls = is_cellular_locked(device) ? 4 : 0;
    return layout.write(caps, fixed, [](LineDevCaps& f) { f.line_name = TelText(); });
}

TelResult TelephonySimulation::line_open(LineAppHandle app, std::uint32_t device,
                                         std::uint32_t version, std::uint32_t, LineHandle* line) {
    if (!line)
        return tel_error_bad_argument;
    MutexLock guard(mutex_);
    if (!contains(line_apps_, app))
        return tel_error_bad_handle;
    if (device >= lines_.size())
        return tel_error_bad_device;
    if (version < tel_version_low || version > tel_version_high)
        return tel_error_incompatible_version;
    if (fails_locked(TelStep::line_open, device))
        return tel_error_failed;
    *line = next_handle_++;
    lines_open_[*line] = Open{app, device};
    return tel_ok;
}

TelResult TelephonySimulation::line_close(LineHandle line) {
    MutexLock guard(mutex_);
    return lines_open_.erase(line) ? tel_ok : tel_error_bad_handle;
}

TelResult TelephonySimulation::line_get_new_calls(LineHandle line, std::uint32_t select,
                                                  LineCallList* list) {
    MutexLock guard(mutex_);
    auto open = lines_open_.find(line);
    if (open == lines_open_.end())
        return tel_error_bad_handle;
    if (select != line_call_select_line)
        return tel_error_bad_argument;
    if (fails_locked(TelStep::line_get_new_calls, open->second.device))
        return tel_error_failed;
    std::vector<CallHandle> handles;
    if (is_cellular_locked(open->second.device))
        for (const SimulatedCall& c : SimulatedPhone().calls()) handles.push_back(c.id);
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

TelResult TelephonySimulation::line_get_call_status(CallHandle call, LineCallStatus* status) {
    MutexLock guard(mutex_);
    SimulatedCall found;
    if (!find_call_locked(call, &found))
        return tel_error_bad_handle;
    if (fails_locked(TelStep::line_get_call_status, 0))
        return tel_error_failed;
    ReplyLayout layout(sizeof(LineCallStatus));
    LineCallStatus fixed;
    fixed.call_state = call_state(found.state);
    return layout.write(status, fixed, [](LineCallStatus&) {});
}

TelResult TelephonySimulation::line_get_call_info(CallHandle call, LineCallInfo* info) {
    MutexLock guard(mutex_);
    SimulatedCall found;
    if (!find_call_locked(call, &found))
        return tel_error_bad_handle;
    if (fails_locked(TelStep::line_get_call_info, 0))
        return tel_error_failed;
    ReplyLayout layout(sizeof(LineCallInfo));
    LineCallInfo fixed;
    fixed.media_mode = found.data ? line_media_data_modem : line_media_interactive_voice;
    bool outgoing = found.direction == CallDirection::outgoing;
    fixed.origin = outgoing ? line_origin_outbound : line_origin_inbound;
    TelText& id = outgoing ? fixed.called_id : fixed.caller_id;
    TelText& name = outgoing ? fixed.called_id_name : fixed.caller_id_name;
    if (!found.number.empty())
        id = layout.add_text(found.number);
    if (!found.name.empty())
        name = layout.add_text(found.name);
    return layout.write(info, fixed, [](LineCallInfo& f) {
        f.caller_id = f.caller_id_name = f.called_id = f.called_id_name = TelText();
    });
}

TelResult TelephonySimulation::phone_initialize(const std::wstring&, std::uint32_t,
                                                PhoneAppHandle* app, std::uint32_t* devices,
                                                std::uint32_t* version) {
    if (!app || !devices || !version)
        return tel_error_bad_argument;
    MutexLock guard(mutex_);
    if (fails_locked(TelStep::phone_initialize, 0))
        return tel_error_failed;
    if (*version < tel_version_low)
        return tel_error_incompatible_version;
    *version = std::min(*version, tel_version_high);
    *app = next_handle_++;
    phone_apps_.push_back(*app);
    *devices = static_cast<std::uint32_t>(hook_modes_.size());
    return tel_ok;
}

TelResult TelephonySimulation::phone_shutdown(PhoneAppHandle app) {
    MutexLock guard(mutex_);
    if (!contains(phone_apps_, app))
        return tel_error_bad_handle;
    erase(phone_apps_, app);
    for (auto it = phones_open_.begin(); it != phones_open_.end();)
        it = it->second.app == app ? phones_open_.erase(it) : std::next(it);
    return tel_ok;
}

TelResult TelephonySimulation::phone_negotiate_api_version(PhoneAppHandle app, std::uint32_t device,
                                                           std::uint32_t low, std::uint32_t high,
                                                           std::uint32_t* version) {
    MutexLock guard(mutex_);
    if (!contains(phone_apps_, app))
        return tel_error_bad_handle;
    if (device >= hook_modes_.size())
        return tel_error_bad_device;
    if (fails_locked(TelStep::phone_negotiate, device))
        return tel_error_failed;
    return negotiate_tel_version(low, high, version);
}

TelResult TelephonySimulation::phone_open(PhoneAppHandle app, std::uint32_t device,
                                          std::uint32_t version, std::uint32_t,
                                          PhoneHandle* phone) {
    if (!phone)
        return tel_error_bad_argument;
    MutexLock guard(mutex_);
    if (!contains(phone_apps_, app))
        return tel_error_bad_handle;
    if (device >= hook_modes_.size())
        return tel_error_bad_device;
    if (version < tel_version_low || version > tel_version_high)
        return tel_error_incompatible_version;
    if (fails_locked(TelStep::phone_open, device))
        return tel_error_failed;
    *phone = next_handle_++;
    phones_open_[*phone] = Open{app, device};
    return tel_ok;
}

TelResult TelephonySimulation::phone_set_hook_switch(PhoneHandle phone, std::uint32_t hook_devices,
                                                     std::uint32_t mode) {
    bool speaker = false;
    {
        MutexLock guard(mutex_);
        auto open = phones_open_.find(phone);
        if (open == phones_open_.end())
            return tel_error_bad_handle;
        if (!(hook_devices & phone_hook_device_speaker) ||
            (mode != phone_hook_mode_onhook && mode != phone_hook_mode_speaker))
            return tel_error_bad_argument;
        if (fails_locked(TelStep::phone_set_hook_switch, open->second.device))
            return tel_error_failed;
        if (open->second.device < hook_modes_.size())
            hook_modes_[open->second.device] = mode;
        for (std::uint32_t m : hook_modes_) speaker = speaker || m == phone_hook_mode_speaker;
    }
    // Published outside the lock: programs may be started for it.
    set_state_value(RegistryRoot::local_machine, hardware_state_key, L"Speaker",
                    registry_dword(speaker ? 1 : 0));
    return tel_ok;
}

TelResult TelephonySimulation::phone_close(PhoneHandle phone) {
    MutexLock guard(mutex_);
    return phones_open_.erase(phone) ? tel_ok : tel_error_bad_handle;
}

}  // namespace platform
