#include "platform/time/civil_time.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using platform::SystemTime;

constexpr std::int64_t kUnixEpochSeconds = 11644473600;  // 1970-01-01 after 1601-01-01

// Every 13th day of the whole range, checked against the C library's calendar.
TEST(CivilTimeTest, AgreesWithTheHostCalendar) {
    const std::int64_t first = -kUnixEpochSeconds / 86400;
    tm last_day = {};
    last_day.tm_year = 30827 - 1900;
    last_day.tm_mon = 11;
    last_day.tm_mday = 31;
    const std::int64_t last = timegm(&last_day) / 86400;
    for (std::int64_t day = first; day <= last; day += 13) {
        time_t seconds = static_cast<time_t>(day * 86400 + 12 * 3600 + 34 * 60 + 56);
        tm host;
        ASSERT_TRUE(gmtime_r(&seconds, &host));
        std::uint64_t file_time =
            static_cast<std::uint64_t>(seconds + kUnixEpochSeconds) * 10000000ull + 7890000;
        SystemTime t;
        ASSERT_TRUE(platform::file_time_to_system_time(file_time, &t));
        ASSERT_EQ(t.year, host.tm_year + 1900);
        ASSERT_EQ(t.month, host.tm_mon + 1);
        ASSERT_EQ(t.day, host.tm_mday);
        ASSERT_EQ(t.day_of_week, host.tm_wday);
        ASSERT_EQ(t.hour, 12);
        ASSERT_EQ(t.minute, 34);
        ASSERT_EQ(t.second, 56);
        ASSERT_EQ(t.milliseconds, 789);
        std::uint64_t back;
        ASSERT_TRUE(platform::system_time_to_file_time(t, &back));
        ASSERT_EQ(back, file_time / 10000 * 10000);
    }
}

TEST(CivilTimeTest, RangeLimits) {
    SystemTime t;
    t.year = 1601;
    t.month = 1;
    t.day = 1;
    std::uint64_t ft = 99;
    ASSERT_TRUE(platform::system_time_to_file_time(t, &ft));
    EXPECT_EQ(ft, 0u);
    t.year = 1600;
    t.month = 12;
    t.day = 31;
    ft = 99;
    EXPECT_FALSE(platform::system_time_to_file_time(t, &ft));
    EXPECT_EQ(ft, 99u);
    t.year = 30828;
    t.month = 1;
    t.day = 1;
    EXPECT_FALSE(platform::system_time_to_file_time(t, &ft));
    SystemTime out;
    out.year = 7;
    EXPECT_FALSE(platform::file_time_to_system_time(1ull << 63, &out));
    EXPECT_EQ(out.year, 7);
    EXPECT_TRUE(platform::file_time_to_system_time((1ull << 63) - 1, &out));
    EXPECT_EQ(out.year, 30828);
    EXPECT_EQ(platform::compare_file_time(1, 2), -1);
    EXPECT_EQ(platform::compare_file_time(2, 2), 0);
    EXPECT_EQ(platform::compare_file_time(3, 2), 1);
}

TEST(CivilTimeTest, ValidDates) {
    struct Case {
        int y, m, d;
        bool valid;
    };
    // clang-format off
    const Case cases[] = {
        {2026, 4, 30, true},
        {2026, 4, 31, false},
        {2024, 2, 29, true},
        {2100, 2, 29, false},
        {2000, 2, 29, true},
        {2026, 13, 1, false},
        {2026, 0, 1, false},
        {2026, 1, 0, false},
        {1601, 1, 1, true},
        {1600, 12, 31, false},
        {30827, 12, 31, true},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(platform::is_valid_date(c.y, c.m, c.d), c.valid)
            << c.y << "-" << c.m << "-" << c.d;
}

}  // namespace
