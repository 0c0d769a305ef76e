#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/phone/modem_calls.h"
#include "platform/phone/modem_watcher.h"
#include "platform/phone/telephony_handles.h"

namespace platform {

class BusConnection;

// callaudiod, the call-audio daemon of Linux phones, on the session bus.
extern const char* const call_audio_name;  // "org.mobian_project.CallAudio"
extern const char* const call_audio_path;  // "/org/mobian_project/CallAudio"

// The telephony backend of a Linux phone: the calls are ModemManager's (system
// bus), the speakerphone is callaudiod's (session bus).
//
// One line device, "Cellular Line", carries the modems' current calls, oldest
// first; its call handles stand for the calls' objects while they exist. A
// call's media mode is interactive voice (ModemManager's calls are voice
// calls); its origin is inbound or outbound by its direction (unknown when the
// modem does not tell), and its number is the caller id of an incoming call
// and the called id of an outgoing one. ModemManager tells no names: the name
// is that of the number's contact, as reported_caller_name (caller_id.h) finds
// it.
//
// One phone device: its speaker hook switch calls callaudiod's EnableSpeaker
// and then publishes the hardware state "Speaker" as callaudiod's SpeakerState
// tells it. callaudiod is started on demand (Debian ships it with a D-Bus
// activation file only), so the calls to it may have the session bus start it;
// ModemManager, a system service, is never started by them.
//
// A bus or a service that is missing, slow or answering errors gives what a
// phone with no call gives (the queries fail as for a call that has gone, the
// speaker switch fails), bounded by the settings' timeout, with a line on
// standard error.
class TelephonyModem : public TelephonyHandles {
  public:
    // With watch, a ModemWatcher publishes the phone state while the backend
    // lives.
    explicit TelephonyModem(ModemSettings settings, bool watch = false);
    ~TelephonyModem() override;

    // Ends the watcher (waiting for its thread); the backend answers on.
    void stop_watching();

    // Whether callaudiod says the speaker is on; false when it cannot be asked.
    bool speaker_on();

    TelResult line_get_dev_caps(LineAppHandle app, std::uint32_t device, std::uint32_t version,
                                LineDevCaps* caps) override;
    TelResult line_get_new_calls(LineHandle line, std::uint32_t select,
                                 LineCallList* list) override;
    TelResult line_get_call_status(CallHandle call, LineCallStatus* status) override;
    TelResult line_get_call_info(CallHandle call, LineCallInfo* info) override;

    TelResult phone_set_hook_switch(PhoneHandle phone, std::uint32_t hook_devices,
                                    std::uint32_t mode) override;

  private:
    // One line device and one phone device.
    std::uint32_t line_devices_locked() const override REQUIRES(mutex_) { return 1; }
    std::uint32_t phone_devices_locked() const override REQUIRES(mutex_) { return 1; }
    // A shutdown that closed the last open line forgets the call handles.
    void line_shutdown_done_locked() override REQUIRES(mutex_);

    // The bus, connected when first needed and again after it went away; null
    // (said once per failure streak) when it cannot be had.
    BusConnection* bus_locked(std::unique_ptr<BusConnection>& bus, const std::string& address,
                              const char* which, bool& complained) REQUIRES(mutex_);
    [[nodiscard]] bool read_call_locked(CallHandle call, ModemCall* out) REQUIRES(mutex_);
    [[nodiscard]] bool read_speaker_locked(bool* on) REQUIRES(mutex_);

    ModemSettings settings_;
    std::unique_ptr<ModemWatcher> watcher_;

    std::unique_ptr<BusConnection> system_ GUARDED_BY(mutex_);
    std::unique_ptr<BusConnection> session_ GUARDED_BY(mutex_);
    bool system_complained_ GUARDED_BY(mutex_) = false;
    bool session_complained_ GUARDED_BY(mutex_) = false;
    // The call objects by their handles, and the way back.
    std::map<CallHandle, std::string> call_paths_ GUARDED_BY(mutex_);
    std::map<std::string, CallHandle> call_handles_ GUARDED_BY(mutex_);
};

}  // namespace platform
