#pragma once

#include "core/base/types.h"
#include "platform/phone/telephony.h"

// The phone's speakerphone. A session with the phone interface is opened once,
// when the object is made, and closed when it goes; each set_speaker opens and
// closes every phone device again. All on the GUI thread.
class PhoneSpeaker {
  public:
    PhoneSpeaker();
    ~PhoneSpeaker();
    PhoneSpeaker(const PhoneSpeaker&) = delete;
    PhoneSpeaker& operator=(const PhoneSpeaker&) = delete;

    // Switches the speaker hook switch of every phone device that can be opened:
    // on to speaker mode, off to on-hook. A device that fails a step is skipped;
    // a speaker whose session could not be opened does nothing.
    void set_speaker(bool on);

    bool is_initialised() const { return initialised_; }

  private:
    u32 device_count_ = 0;
    u32 api_version_ = 0x20000;
    platform::PhoneAppHandle app_ = 0;
    bool initialised_ = false;
};
