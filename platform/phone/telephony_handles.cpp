#include "platform/phone/telephony_handles.h"

#include <algorithm>
#include <cstring>

#include "platform/phone/tel_reply.h"

namespace platform {
namespace {

bool contains(const std::vector<std::uint32_t>& list, std::uint32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void erase(std::vector<std::uint32_t>& list, std::uint32_t value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

int TelephonyHandles::open_handles() {
    MutexLock guard(mutex_);
    return static_cast<int>(lines_.apps.size() + phones_.apps.size() + lines_.open.size() +
                            phones_.open.size());
}

bool TelephonyHandles::fails_locked(TelStep, std::uint32_t) {
    return false;
}

TelResult TelephonyHandles::check_locked(const Side& side, std::uint32_t app, std::uint32_t device,
                                         std::uint32_t devices, const std::uint32_t* version,
                                         TelStep step) {
    if (!contains(side.apps, app))
        return tel_error_bad_handle;
    if (device >= devices)
        return tel_error_bad_device;
    if (version && (*version < tel_version_low || *version > tel_version_high))
        return tel_error_incompatible_version;
    if (fails_locked(step, device))
        return tel_error_failed;
    return tel_ok;
}

TelResult TelephonyHandles::shutdown_locked(Side& side, std::uint32_t app) {
    if (!contains(side.apps, app))
        return tel_error_bad_handle;
    erase(side.apps, app);
    // What the session had open closes with it.
    for (auto it = side.open.begin(); it != side.open.end();)
        it = it->second.app == app ? side.open.erase(it) : std::next(it);
    return tel_ok;
}

TelResult TelephonyHandles::negotiate_locked(const Side& side, std::uint32_t app,
                                             std::uint32_t device, std::uint32_t devices,
                                             std::uint32_t low, std::uint32_t high,
                                             std::uint32_t* version, TelStep step) {
    TelResult checked = check_locked(side, app, device, devices, nullptr, step);
    if (checked != tel_ok)
        return checked;
    return negotiate_tel_version(low, high, version);
}

TelResult TelephonyHandles::open_locked(Side& side, std::uint32_t app, std::uint32_t device,
                                        std::uint32_t devices, std::uint32_t version, TelStep step,
                                        std::uint32_t* handle) {
    TelResult checked = check_locked(side, app, device, devices, &version, step);
    if (checked != tel_ok)
        return checked;
    *handle = next_handle_++;
    side.open[*handle] = Open{app, device};
    return tel_ok;
}

TelResult TelephonyHandles::check_line_locked(LineAppHandle app, std::uint32_t device,
                                              const std::uint32_t* version, TelStep step) {
    return check_locked(lines_, app, device, line_devices_locked(), version, step);
}

const TelephonyHandles::Open* TelephonyHandles::open_line_locked(LineHandle line) const {
    auto open = lines_.open.find(line);
    return open == lines_.open.end() ? nullptr : &open->second;
}

const TelephonyHandles::Open* TelephonyHandles::open_phone_locked(PhoneHandle phone) const {
    auto open = phones_.open.find(phone);
    return open == phones_.open.end() ? nullptr : &open->second;
}

TelResult TelephonyHandles::write_call_list(const std::vector<CallHandle>& handles,
                                            LineCallList* list) {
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

bool TelephonyHandles::hook_request_valid(std::uint32_t hook_devices, std::uint32_t mode) {
    return (hook_devices & phone_hook_device_speaker) &&
           (mode == phone_hook_mode_onhook || mode == phone_hook_mode_speaker);
}

TelResult TelephonyHandles::line_initialize(const std::wstring&, LineAppHandle* app,
                                            std::uint32_t* devices) {
    if (!app || !devices)
        return tel_error_bad_argument;
    MutexLock guard(mutex_);
    if (fails_locked(TelStep::line_initialize, 0))
        return tel_error_failed;
    *app = next_handle_++;
    lines_.apps.push_back(*app);
    *devices = line_devices_locked();
    return tel_ok;
}

TelResult TelephonyHandles::line_shutdown(LineAppHandle app) {
    MutexLock guard(mutex_);
    TelResult result = shutdown_locked(lines_, app);
    if (result == tel_ok)
        line_shutdown_done_locked();
    return result;
}

TelResult TelephonyHandles::line_negotiate_api_version(LineAppHandle app, std::uint32_t device,
                                                       std::uint32_t low, std::uint32_t high,
                                                       std::uint32_t* version) {
    MutexLock guard(mutex_);
    return negotiate_locked(lines_, app, device, line_devices_locked(), low, high, version,
                            TelStep::line_negotiate);
}

TelResult TelephonyHandles::line_open(LineAppHandle app, std::uint32_t device,
                                      std::uint32_t version, std::uint32_t, LineHandle* line) {
    if (!line)
        return tel_error_bad_argument;
    MutexLock guard(mutex_);
    return open_locked(lines_, app, device, line_devices_locked(), version, TelStep::line_open,
                       line);
}

TelResult TelephonyHandles::line_close(LineHandle line) {
    MutexLock guard(mutex_);
    return lines_.open.erase(line) ? tel_ok : tel_error_bad_handle;
}

TelResult TelephonyHandles::phone_initialize(const std::wstring&, std::uint32_t,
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
    phones_.apps.push_back(*app);
    *devices = phone_devices_locked();
    return tel_ok;
}

TelResult TelephonyHandles::phone_shutdown(PhoneAppHandle app) {
    MutexLock guard(mutex_);
    return shutdown_locked(phones_, app);
}

TelResult TelephonyHandles::phone_negotiate_api_version(PhoneAppHandle app, std::uint32_t device,
                                                        std::uint32_t low, std::uint32_t high,
                                                        std::uint32_t* version) {
    MutexLock guard(mutex_);
    return negotiate_locked(phones_, app, device, phone_devices_locked(), low, high, version,
                            TelStep::phone_negotiate);
}

TelResult TelephonyHandles::phone_open(PhoneAppHandle app, std::uint32_t device,
                                       std::uint32_t version, std::uint32_t, PhoneHandle* phone) {
    if (!phone)
        return tel_error_bad_argument;
    MutexLock guard(mutex_);
    return open_locked(phones_, app, device, phone_devices_locked(), version, TelStep::phone_open,
                       phone);
}

TelResult TelephonyHandles::phone_close(PhoneHandle phone) {
    MutexLock guard(mutex_);
    return phones_.open.erase(phone) ? tel_ok : tel_error_bad_handle;
}

}  // namespace platform
