#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "tests/support/test_clock.h"

namespace {

// Sets the host's time zone for the lifetime of the object.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            had_ = true;
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    bool had_ = false;
    std::string old_;
};

TEST(ClockTest, ManualClockMovesTicksAndLocalTimeTogether) {
    platform::SystemTime start;
    start.year = 2026;
    start.month = 12;
    start.day = 31;
    start.hour = 23;
    start.minute = 59;
    start.second = 59;
    start.milliseconds = 900;
    test::TestClock clock(0xFFFFFF00u, start);
    EXPECT_EQ(platform::tick_count(), 0xFFFFFF00u);
    clock.advance(0x200);
    EXPECT_EQ(platform::tick_count(), 0x100u);
    platform::SystemTime now = platform::local_time();
    EXPECT_EQ(now.year, 2027);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.day_of_week, 5);  // a Friday
    EXPECT_EQ(now.second, 0);
    EXPECT_EQ(now.milliseconds, 412);
    platform::SystemTime bad = start;
    bad.month = 13;
    EXPECT_FALSE(clock.set_local_time(bad));
    EXPECT_EQ(platform::local_time().year, 2027);
}

TEST(ClockTest, HostClockGoesBackWhenTheManualOneGoes) {
    {
        test::TestClock clock;
        EXPECT_EQ(platform::local_time().year, 2000);
    }
    EXPECT_GE(platform::local_time().year, 2024);
}

TEST(ClockTest, HostFileTimesBecomeLocalFileTimes) {
    // 2026-12-21 15:07:09.1234567 UTC.
    const std::int64_t seconds = 1797865629;
    const std::uint64_t utc = (seconds + 11644473600ull) * 10000000ull + 1234567;
    struct Case {
        const char* zone;
        std::int64_t offset_seconds;
    };
    // clang-format off
    const Case cases[] = {{"UTC0", 0},
                          {"EST5", -5 * 3600},
                          {"IST-5:30", 5 * 3600 + 1800}};
    // clang-format on
    for (const Case& c : cases) {
        TimeZone zone(c.zone);
        std::uint64_t local = 0;
        ASSERT_TRUE(platform::local_file_time(seconds, 123456789, &local));
        EXPECT_EQ(static_cast<std::int64_t>(local - utc), c.offset_seconds * 10000000) << c.zone;
    }
    TimeZone zone("UTC0");
    std::uint64_t out = 7;
    EXPECT_FALSE(platform::local_file_time(-11644473601, 0, &out));
    EXPECT_EQ(out, 7u);
    EXPECT_TRUE(platform::local_file_time(-11644473600, 0, &out));
    EXPECT_EQ(out, 0u);
}

// A card's files can carry any time stamp: one beyond the last moment a file time
// holds (year 30828) fails instead of wrapping round to some other date.
TEST(ClockTest, HostFileTimesBeyondTheLastFileTimeFail) {
    TimeZone zone("UTC0");
    // 2^63 - 1 units after 1601 lie 922337203685 whole seconds after it.
    const std::int64_t last = 922337203685 - 11644473600;
    struct Case {
        std::int64_t seconds;
        std::int64_t nanoseconds;
        bool ok;
    };
    const Case cases[] = {
        {last, 0, true},
        {last, 999999999, false},
        {last + 1, 0, false},
        {100000000000000, 0, false},  // the year 3170843
    };
    for (const Case& c : cases) {
        std::uint64_t out = 7;
        EXPECT_EQ(platform::local_file_time(c.seconds, c.nanoseconds, &out), c.ok) << c.seconds;
        if (c.ok)
            EXPECT_EQ(out, static_cast<std::uint64_t>(c.seconds + 11644473600) * 10000000u +
                               static_cast<std::uint64_t>(c.nanoseconds / 100));
        else
            EXPECT_EQ(out, 7u) << c.seconds;
    }
}

}  // namespace
