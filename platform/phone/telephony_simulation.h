#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/phone/simulated_phone.h"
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

// The telephony backend over the simulated phone (simulated_phone.h). Its line
// devices are named as set_lines says; the one named "Cellular Line" carries
// the phone's calls, oldest first, and the others have none. The call handles
// are the calls' ids. Its phone devices each have a speaker hook switch; the
// hardware state "Speaker" is 1 while any of them is in speaker mode.
//
// A voice call's number and name are the caller id of an incoming call and the
// called id of an outgoing one; a call the network gave no name has no name text.
class TelephonySimulation : public Telephony {
  public:
    TelephonySimulation();

    // Configuration and scripting, for tests and trials.
    void set_lines(std::vector<std::wstring> names);
    void set_phone_devices(std::uint32_t count);
    // The step (for the device, or for any with -1) succeeds `after` more times,
    // then fails every time until clear_failures.
    void fail(TelStep step, int device = -1, int after = 0);
    void clear_failures();
    // The hook-switch mode last set on the phone device (0 before any).
    std::uint32_t hook_mode(std::uint32_t device);
    // How many sessions, lines and phones are open now.
    int open_handles();

    TelResult line_initialize(const std::wstring& application, LineAppHandle* app,
                              std::uint32_t* devices) override;
    TelResult line_shutdown(LineAppHandle app) override;
    TelResult line_negotiate_api_version(LineAppHandle app, std::uint32_t device, std::uint32_t low,
                                         std::uint32_t high, std::uint32_t* version) override;
    TelResult line_get_dev_caps(LineAppHandle app, std::uint32_t device, std::uint32_t version,
                                LineDevCaps* caps) override;
    TelResult line_open(LineAppHandle app, std::uint32_t device, std::uint32_t version,
                        std::uint32_t privileges, LineHandle* line) override;
    TelResult line_close(LineHandle line) override;
    TelResult line_get_new_calls(LineHandle line, std::uint32_t select,
                                 LineCallList* list) override;
    TelResult line_get_call_status(CallHandle call, LineCallStatus* status) override;
    TelResult line_get_call_info(CallHandle call, LineCallInfo* info) override;

    TelResult phone_initialize(const std::wstring& application, std::uint32_t options,
                               PhoneAppHandle* app, std::uint32_t* devices,
                               std::uint32_t* version) override;
    TelResult phone_shutdown(PhoneAppHandle app) override;
    TelResult phone_negotiate_api_version(PhoneAppHandle app, std::uint32_t device,
                                          std::uint32_t low, std::uint32_t high,
                                          std::uint32_t* version) override;
    TelResult phone_open(PhoneAppHandle app, std::uint32_t device, std::uint32_t version,
                         std::uint32_t privilege, PhoneHandle* phone) override;
    TelResult phone_set_hook_switch(PhoneHandle phone, std::uint32_t hook_devices,
                                    std::uint32_t mode) override;
    TelResult phone_close(PhoneHandle phone) override;

  private:
    struct Failure {
        TelStep step;
        int device;
        int after;
    };
    struct Open {
        std::uint32_t app;
        std::uint32_t device;
    };

    bool fails_locked(TelStep step, std::uint32_t device) REQUIRES(mutex_);
    bool is_cellular_locked(std::uint32_t device) const REQUIRES(mutex_);
    bool find_call_locked(CallHandle call, SimulatedCall* out) REQUIRES(mutex_);

    mutable Mutex mutex_;
    std::vector<std::wstring> lines_ GUARDED_BY(mutex_);
    std::vector<std::uint32_t> hook_modes_ GUARDED_BY(mutex_);
    std::vector<Failure> failures_ GUARDED_BY(mutex_);
    std::uint32_t next_handle_ GUARDED_BY(mutex_) = 1;
    std::vector<std::uint32_t> line_apps_ GUARDED_BY(mutex_);
    std::vector<std::uint32_t> phone_apps_ GUARDED_BY(mutex_);
    std::map<LineHandle, Open> lines_open_ GUARDED_BY(mutex_);
    std::map<PhoneHandle, Open> phones_open_ GUARDED_BY(mutex_);
};

}  // namespace platform
