#include "document/phone/phone_speaker.h"

#include <gtest/gtest.h>

#include "document/phone/phone_state.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_phone.h"

namespace {

using platform::phone_hook_mode_onhook;
using platform::phone_hook_mode_speaker;
using platform::TelStep;

TEST(PhoneSpeaker, SwitchesEveryPhoneDevice) {
    test::TempDevice device;
    test::TestPhone<> phone;
    phone.telephony.set_phone_devices(2);
    {
        PhoneSpeaker speaker;
        ASSERT_TRUE(speaker.is_initialised());
        speaker.set_speaker(true);
        EXPECT_EQ(phone.telephony.hook_mode(0), phone_hook_mode_speaker);
        EXPECT_EQ(phone.telephony.hook_mode(1), phone_hook_mode_speaker);
        EXPECT_TRUE(is_speaker_on());
        speaker.set_speaker(false);
        EXPECT_EQ(phone.telephony.hook_mode(0), phone_hook_mode_onhook);
        EXPECT_EQ(phone.telephony.hook_mode(1), phone_hook_mode_onhook);
        EXPECT_FALSE(is_speaker_on());
        // Each switch closed its devices again.
        EXPECT_EQ(phone.telephony.open_handles(), 1);
    }
    EXPECT_EQ(phone.telephony.open_handles(), 0);
}

TEST(PhoneSpeaker, ADeviceThatFailsIsSkipped) {
    const TelStep steps[] = {TelStep::phone_negotiate, TelStep::phone_open,
                             TelStep::phone_set_hook_switch};
    for (TelStep step : steps) {
        test::TempDevice device;
        test::TestPhone<> phone;
        phone.telephony.set_phone_devices(3);
        phone.telephony.fail(step, 1);
        PhoneSpeaker speaker;
        speaker.set_speaker(true);
        EXPECT_EQ(phone.telephony.hook_mode(0), phone_hook_mode_speaker);
        EXPECT_EQ(phone.telephony.hook_mode(1), 0u);
        EXPECT_EQ(phone.telephony.hook_mode(2), phone_hook_mode_speaker);
        EXPECT_EQ(phone.telephony.open_handles(), 1);
    }
}

TEST(PhoneSpeaker, WithoutASessionNothingIsSwitched) {
    test::TempDevice device;
    test::TestPhone<> phone;
    phone.telephony.fail(TelStep::phone_initialize);
    PhoneSpeaker speaker;
    EXPECT_FALSE(speaker.is_initialised());
    phone.telephony.clear_failures();
    speaker.set_speaker(true);
    EXPECT_EQ(phone.telephony.hook_mode(0), 0u);
    EXPECT_FALSE(is_speaker_on());
}

}  // namespace
