#include "document/phone/phone_speaker.h"

using namespace platform;

namespace {

constexpr u32 kLowVersion = 0x10004;
constexpr u32 kHighVersion = 0x20001;

}  // namespace

PhoneSpeaker::PhoneSpeaker() {
    initialised_ = telephony().phone_initialize(L"Vellomir", phone_initialize_use_event, &app_,
                                                &device_count_, &api_version_) == tel_ok;
    if (!initialised_) {
        app_ = 0;
        device_count_ = 0;
    }
}

PhoneSpeaker::~PhoneSpeaker() {
    if (app_)
        (void)telephony().phone_shutdown(app_);
}

void PhoneSpeaker::set_speaker(bool on) {
    if (!initialised_)
        return;
    Telephony& tel = telephony();
    for (u32 device = 0; device < device_count_; ++device) {
        if (tel.phone_negotiate_api_version(app_, device, kLowVersion, kHighVersion,
                                            &api_version_) != tel_ok)
            continue;
        PhoneHandle phone = 0;
        if (tel.phone_open(app_, device, api_version_, phone_privilege_owner, &phone) != tel_ok)
            continue;
        // Every phone is asked; one that refuses keeps its mode.
        (void)tel.phone_set_hook_switch(phone, phone_hook_device_speaker,
                                        on ? phone_hook_mode_speaker : phone_hook_mode_onhook);
        (void)tel.phone_close(phone);
    }
}
