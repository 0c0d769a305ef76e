#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/phone/simulated_phone.h"
#include "platform/phone/telephony_handles.h"

namespace platform {

// The telephony backend over the simulated phone (simulated_phone.h). Its line
// devices are named as set_lines says; the one named "Cellular Line" carries
// the phone's calls, oldest first, and the others have none. The call handles
// are the calls' ids. Its phone devices each have a speaker hook switch; the
// hardware state "Speaker" is 1 while any of them is in speaker mode.
//
// A voice call's number and name are the caller id of an incoming call and the
// called id of an outgoing one; a call the network gave no name is named after
// the number's contact (reported_caller_name, caller_id.h), and has no name
// text when there is none.
class TelephonySimulation : public TelephonyHandles {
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

    TelResult line_get_dev_caps(LineAppHandle app, std::uint32_t device, std::uint32_t version,
                                LineDevCaps* caps) override;
    TelResult line_get_new_calls(LineHandle line, std::uint32_t select,
                                 LineCallList* list) override;
    TelResult line_get_call_status(CallHandle call, LineCallStatus* status) override;
    TelResult line_get_call_info(CallHandle call, LineCallInfo* info) override;

    TelResult phone_set_hook_switch(PhoneHandle phone, std::uint32_t hook_devices,
                                    std::uint32_t mode) override;

  private:
    struct Failure {
        TelStep step;
        int device;
        int after;
    };

    std::uint32_t line_devices_locked() const override REQUIRES(mutex_);
    std::uint32_t phone_devices_locked() const override REQUIRES(mutex_);
    bool fails_locked(TelStep step, std::uint32_t device) override REQUIRES(mutex_);
    bool is_cellular_locked(std::uint32_t device) const REQUIRES(mutex_);
    [[nodiscard]] bool find_call_locked(CallHandle call, SimulatedCall* out) REQUIRES(mutex_);

    std::vector<std::wstring> lines_ GUARDED_BY(mutex_);
    std::vector<std::uint32_t> hook_modes_ GUARDED_BY(mutex_);
    std::vector<Failure> failures_ GUARDED_BY(mutex_);
};

}  // namespace platform
