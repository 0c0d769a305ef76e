#pragma once

#include "platform/phone/simulated_phone.h"
#include "platform/phone/telephony.h"
#include "platform/phone/telephony_simulation.h"

namespace test {

// A simulated phone of its own as the process's telephony for the lifetime of
// the object (the device comes from a TempDevice made before it).
template <typename Backend = platform::TelephonySimulation>
class TestPhone {
  public:
    TestPhone() { platform::set_telephony(&telephony); }
    ~TestPhone() { platform::set_telephony(nullptr); }
    TestPhone(const TestPhone&) = delete;
    TestPhone& operator=(const TestPhone&) = delete;

    Backend telephony;
    platform::SimulatedPhone phone;
};

}  // namespace test
