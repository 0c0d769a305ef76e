#pragma once

#include "platform/time/clock.h"

namespace test {

// A manual clock installed as the device clock for the lifetime of the object;
// the host's clock comes back afterwards. Advance it to move timers, stopwatches
// and the local time.
class TestClock : public platform::ManualClock {
  public:
    TestClock() { platform::install_clock(this); }
    TestClock(std::uint32_t ticks, const platform::SystemTime& local) : ManualClock(ticks, local) {
        platform::install_clock(this);
    }
    ~TestClock() override { platform::install_clock(nullptr); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;
};

}  // namespace test
