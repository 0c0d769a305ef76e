#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/phone/telephony.h"
#include "platform/system/mutex.h"

namespace platform {

// The steps of the telephony interface that a test can make fail.
enum class TelStep {
    line_initialize,
    line_negotiate,
    line_get_dev_caps,
    line_open,
    line_get_new_calls,
    line_get_call_status,
    line_get_call_info,
    phone_initialize,
    phone_negotiate,
    phone_open,
    phone_set_hook_switch,
};

// The handle bookkeeping every telephony backend keeps the same way: the line
// and phone sessions, the lines and phones they have open, and the checks of a
// request's handle, device and version, in the order the interface reports
// their errors. The backend says how many devices it has, and may refuse a step
// (the simulation does on a test's script).
//
// The handles of sessions, lines and phones, and those a backend takes with
// new_handle_locked, come from one counter, so no two are alike.
class TelephonyHandles : public Telephony {
  public:
    // How many sessions, lines and phones are open now.
    int open_handles();

    TelResult line_initialize(const std::wstring& application, LineAppHandle* app,
                              std::uint32_t* devices) override;
    TelResult line_shutdown(LineAppHandle app) override;
    TelResult line_negotiate_api_version(LineAppHandle app, std::uint32_t device, std::uint32_t low,
                                         std::uint32_t high, std::uint32_t* version) override;
    TelResult line_open(LineAppHandle app, std::uint32_t device, std::uint32_t version,
                        std::uint32_t privileges, LineHandle* line) override;
    TelResult line_close(LineHandle line) override;

    TelResult phone_initialize(const std::wstring& application, std::uint32_t options,
                               PhoneAppHandle* app, std::uint32_t* devices,
                               std::uint32_t* version) override;
    TelResult phone_shutdown(PhoneAppHandle app) override;
    TelResult phone_negotiate_api_version(PhoneAppHandle app, std::uint32_t device,
                                          std::uint32_t low, std::uint32_t high,
                                          std::uint32_t* version) override;
    TelResult phone_open(PhoneAppHandle app, std::uint32_t device, std::uint32_t version,
                         std::uint32_t privilege, PhoneHandle* phone) override;
    TelResult phone_close(PhoneHandle phone) override;

  protected:
    // An open line or phone: the session that opened it and its device.
    struct Open {
        std::uint32_t app;
        std::uint32_t device;
    };

    // The backend's device counts.
    virtual std::uint32_t line_devices_locked() const REQUIRES(mutex_) = 0;
    virtual std::uint32_t phone_devices_locked() const REQUIRES(mutex_) = 0;
    // Whether the step on the device fails though its request is good.
    virtual bool fails_locked(TelStep step, std::uint32_t device) REQUIRES(mutex_);
    // After a line session went, with the lines it had open.
    virtual void line_shutdown_done_locked() REQUIRES(mutex_) {}

    // A request on a line device of a session: tel_ok, or the error of the
    // first check that fails. The version is checked when given.
    TelResult check_line_locked(LineAppHandle app, std::uint32_t device,
                                const std::uint32_t* version, TelStep step) REQUIRES(mutex_);
    // The open line or phone, or null for a handle that is not one.
    const Open* open_line_locked(LineHandle line) const REQUIRES(mutex_);
    const Open* open_phone_locked(PhoneHandle phone) const REQUIRES(mutex_);
    std::uint32_t new_handle_locked() REQUIRES(mutex_) { return next_handle_++; }

    // The call list reply over the calls' handles.
    static TelResult write_call_list(const std::vector<CallHandle>& handles, LineCallList* list);
    // Whether a hook-switch request is one the phone devices carry out: the
    // speaker, on hook or in speaker mode.
    static bool hook_request_valid(std::uint32_t hook_devices, std::uint32_t mode);

    // The lines open now, by their handles.
    const std::map<LineHandle, Open>& lines_open_locked() const REQUIRES(mutex_) {
        return lines_.open;
    }

    mutable Mutex mutex_;

  private:
    // One side of the interface, lines or phones: its sessions and what they
    // have open.
    struct Side {
        std::vector<std::uint32_t> apps;
        std::map<std::uint32_t, Open> open;
    };

    TelResult check_locked(const Side& side, std::uint32_t app, std::uint32_t device,
                           std::uint32_t devices, const std::uint32_t* version, TelStep step)
        REQUIRES(mutex_);
    TelResult shutdown_locked(Side& side, std::uint32_t app) REQUIRES(mutex_);
    TelResult negotiate_locked(const Side& side, std::uint32_t app, std::uint32_t device,
                               std::uint32_t devices, std::uint32_t low, std::uint32_t high,
                               std::uint32_t* version, TelStep step) REQUIRES(mutex_);
    TelResult open_locked(Side& side, std::uint32_t app, std::uint32_t device,
                          std::uint32_t devices, std::uint32_t version, TelStep step,
                          std::uint32_t* handle) REQUIRES(mutex_);

    std::uint32_t next_handle_ GUARDED_BY(mutex_) = 1;
    Side lines_ GUARDED_BY(mutex_);
    Side phones_ GUARDED_BY(mutex_);
};

}  // namespace platform
