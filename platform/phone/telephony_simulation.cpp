#include "platform/phone/telephony_simulation.h"

#include <algorithm>

#include "platform/notifications/state_notifications.h"
#include "platform/phone/caller_id.h"
#include "platform/phone/tel_reply.h"

namespace platform {
namespace {

const wchar_t* const kCellularLine = L"Cellular Line";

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

std::uint32_t TelephonySimulation::line_devices_locked() const {
    return static_cast<std::uint32_t>(lines_.size());
}

std::uint32_t TelephonySimulation::phone_devices_locked() const {
    return static_cast<std::uint32_t>(hook_modes_.size());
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
    for (const auto& entry : lines_open_locked())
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

TelResult TelephonySimulation::line_get_dev_caps(LineAppHandle app, std::uint32_t device,
                                                 std::uint32_t version, LineDevCaps* caps) {
    MutexLock guard(mutex_);
    TelResult checked = check_line_locked(app, device, &version, TelStep::line_get_dev_caps);
    if (checked != tel_ok)
        return checked;
    ReplyLayout layout(sizeof(LineDevCaps));
    LineDevCaps fixed;
    fixed.line_name = layout.add_text(lines_[device]);
    fixed.max_calls = is_cellular_locked(device) ? 4 : 0;
    return layout.write(caps, fixed, [](LineDevCaps& f) { f.line_name = TelText(); });
}

TelResult TelephonySimulation::line_get_new_calls(LineHandle line, std::uint32_t select,
                                                  LineCallList* list) {
    MutexLock guard(mutex_);
    const Open* open = open_line_locked(line);
    if (!open)
        return tel_error_bad_handle;
    if (select != line_call_select_line)
        return tel_error_bad_argument;
    if (fails_locked(TelStep::line_get_new_calls, open->device))
        return tel_error_failed;
    std::vector<CallHandle> handles;
    if (is_cellular_locked(open->device))
        for (const SimulatedCall& c : SimulatedPhone().calls()) handles.push_back(c.id);
    return write_call_list(handles, list);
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
    CallParty party;
    party.call = std::to_string(found.id);
    party.outgoing = found.direction == CallDirection::outgoing;
    party.number = found.number;
    party.name = found.name;
    fixed.origin = party.outgoing ? line_origin_outbound : line_origin_inbound;
    add_call_party(layout, fixed, party);
    return layout.write(info, fixed, [](LineCallInfo& f) {
        f.caller_id = f.caller_id_name = f.called_id = f.called_id_name = TelText();
    });
}

TelResult TelephonySimulation::phone_set_hook_switch(PhoneHandle phone, std::uint32_t hook_devices,
                                                     std::uint32_t mode) {
    bool speaker = false;
    {
        MutexLock guard(mutex_);
        const Open* open = open_phone_locked(phone);
        if (!open)
            return tel_error_bad_handle;
        if (!hook_request_valid(hook_devices, mode))
            return tel_error_bad_argument;
        if (fails_locked(TelStep::phone_set_hook_switch, open->device))
            return tel_error_failed;
        if (open->device < hook_modes_.size())
            hook_modes_[open->device] = mode;
        for (std::uint32_t m : hook_modes_) speaker = speaker || m == phone_hook_mode_speaker;
    }
    // Published outside the lock: programs may be started for it.
    // Publishing is best effort: a value not written starts nothing.
    (void)set_state_value(RegistryRoot::local_machine, hardware_state_key, L"Speaker",
                          registry_dword(speaker ? 1 : 0));
    return tel_ok;
}

}  // namespace platform
