#include "core/time/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/time/stop_watch.h"
#include "tests/support/test_clock.h"

namespace {

using platform::SystemTime;

SystemTime fields(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    SystemTime t;
    t.year = static_cast<u16>(y);
    t.month = static_cast<u16>(mo);
    t.day = static_cast<u16>(d);
    t.hour = static_cast<u16>(h);
    t.minute = static_cast<u16>(mi);
    t.second = static_cast<u16>(s);
    t.milliseconds = static_cast<u16>(ms);
    return t;
}

TEST(DateTimeTest, DefaultIsTheStartOf1601) {
    DateTime t;
    EXPECT_EQ(t.year(), 1601);
    EXPECT_EQ(t.month(), 1);
    EXPECT_EQ(t.day(), 1);
    EXPECT_EQ(t.seconds(), 0.0);
    EXPECT_EQ(t.file_time(), 0u);
    EXPECT_EQ(t.system_time().day_of_week, 1);  // a Monday
    EXPECT_TRUE(t < DateTime(fields(1601, 1, 1, 0, 0, 0, 1)));
    EXPECT_TRUE(t < DateTime(fields(2026, 12, 21, 15, 7, 9)));
}

TEST(DateTimeTest, SetTimeTakesTheFractionAsMilliseconds) {
    struct Case {
        double seconds;
        int second, ms;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {5.25, 5, 250},
        {0.0, 0, 0},
        {59.999, 59, 999},
        {7.1, 7, 100},
        {12.0005, 12, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        DateTime t(fields(2026, 3, 4));
        EXPECT_TRUE(t.set_time(12, 30, c.seconds));
        EXPECT_EQ(t.system_time().hour, 12);
        EXPECT_EQ(t.system_time().minute, 30);
        EXPECT_EQ(t.system_time().second, c.second) << c.seconds;
        EXPECT_EQ(t.system_time().milliseconds, c.ms) << c.seconds;
    }
    DateTime t(fields(2026, 3, 4));
    t.set_time(12, 30, 5.25);
    EXPECT_DOUBLE_EQ(t.seconds(), 5.25);
}

// Building from fields goes through seconds as a double; no millisecond may be
// lost to the binary fraction on the way.
TEST(DateTimeTest, FieldsSurviveTheConstructor) {
    for (int ms = 0; ms < 1000; ++ms) {
        SystemTime in = fields(2026, 12, 21, 23, 59, 58, ms);
        DateTime t(in);
        ASSERT_EQ(t.system_time().milliseconds, ms);
        u64 expected;
        ASSERT_TRUE(platform::system_time_to_file_time(in, &expected));
        ASSERT_EQ(t.file_time(), expected);
    }
}

TEST(DateTimeTest, ImpossibleFieldsKeepTheLastValidFileTime) {
    // clang-format off
    const std::vector<SystemTime> impossible = {
        fields(2026, 13, 1),
        fields(2026, 4, 31),
        fields(2025, 2, 29),
        fields(1600, 12, 31),
        fields(2026, 0, 10),
        fields(2026, 5, 0),
        fields(2026, 5, 5, 24),
        fields(2026, 5, 5, 1, 60),
        fields(2026, 5, 5, 1, 1, 60),
    };
    // clang-format on
    for (const SystemTime& f : impossible) {
        // The date is set before the time of day: a valid date alone counts.
        u64 expected = 0;
        // An impossible date leaves 0, as the constructor keeps it then.
        (void)platform::system_time_to_file_time(fields(f.year, f.month, f.day), &expected);
        DateTime t(f);
        EXPECT_EQ(t.file_time(), expected);
        EXPECT_EQ(t.year(), f.year);
        EXPECT_EQ(t.month(), f.month);
        EXPECT_EQ(t.day(), f.day);

        DateTime valid(fields(2026, 5, 5, 10, 0, 0));
        u64 before = valid.file_time();
        EXPECT_FALSE(valid.set_system_time(f));
        EXPECT_EQ(valid.file_time(), before);
        EXPECT_EQ(valid.month(), f.month);
    }
    // Seconds that no field can hold leave the file time too.
    for (double seconds : {-5.0, -0.5, 1e12, std::nan("")}) {
        DateTime valid(fields(2026, 5, 5, 10, 0, 0));
        u64 before = valid.file_time();
        EXPECT_TRUE(valid.set_time(10, 0, seconds));
        EXPECT_EQ(valid.file_time(), before) << seconds;
    }
    DateTime leap(fields(2024, 2, 29));
    EXPECT_NE(leap.file_time(), 0u);
    DateTime t(fields(2026, 5, 5));
    u64 before = t.file_time();
    EXPECT_TRUE(t.set_date(2026, 13, 5));
    EXPECT_EQ(t.file_time(), before);
    EXPECT_EQ(t.month(), 13);
}

TEST(DateTimeTest, Ordering) {
    DateTime a(fields(2026, 12, 21, 10, 0, 0, 0));
    DateTime b(fields(2026, 12, 21, 10, 0, 0, 1));
    DateTime c(fields(2027, 1, 1));
    DateTime same(a.system_time());
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < c);
    EXPECT_TRUE(c > a);
    EXPECT_FALSE(a > b);
    EXPECT_FALSE(a < same);
    EXPECT_FALSE(a > same);
    DateTime copy;
    copy = c;
    EXPECT_FALSE(copy < c || copy > c);
}

TEST(DateTimeTest, FileTimeRoundTrip) {
    DateTime t;
    // 1970-01-01 is 116444736000000000 units after 1601; 2026-12-21 15:07:09 is
    // 1797865629 seconds after 1970.
    const u64 moment = 116444736000000000ull + (1797865629ull * 1000 + 123) * 10000;
    ASSERT_TRUE(t.set_file_time(moment));
    EXPECT_EQ(t.year(), 2026);
    EXPECT_EQ(t.month(), 12);
    EXPECT_EQ(t.day(), 21);
    EXPECT_EQ(t.hour(), 15);
    EXPECT_EQ(t.minute(), 7);
    EXPECT_DOUBLE_EQ(t.seconds(), 9.123);
    EXPECT_EQ(t.system_time().day_of_week, 1);
    DateTime back(t.system_time());
    EXPECT_EQ(back.file_time(), moment);
    EXPECT_EQ(t.ticks(), moment);
    EXPECT_FALSE(t.set_file_time(1ull << 63));
    EXPECT_EQ(t.file_time(), moment);
}

TEST(DateTimeTest, NowIsTheDeviceClock) {
    test::TestClock clock(0, fields(2026, 12, 21, 15, 7, 9, 500));
    DateTime t = DateTime::now();
    EXPECT_EQ(t.year(), 2026);
    EXPECT_EQ(t.day(), 21);
    EXPECT_DOUBLE_EQ(t.seconds(), 9.5);
    clock.advance(24 * 3600 * 1000);
    DateTime later = DateTime::now();
    EXPECT_EQ(later.day(), 22);
    EXPECT_TRUE(t < later);
}

TEST(DateTimeTest, FormatPictures) {
    struct Case {
        SystemTime time;
        const wchar_t* time_text;
        const wchar_t* time_no_seconds;
        const wchar_t* long_date;
        const wchar_t* short_date;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {fields(2026, 12, 21, 15, 7, 9), L"3:07:09 PM", L"3:07 PM", L"Monday, December 21, 2026", L"12/21/2026"},
        {fields(2000, 1, 1, 0, 0, 5), L"12:00:05 AM", L"12:00 AM", L"Saturday, January 01, 2000", L"1/1/2000"},
        {fields(2024, 2, 29, 12, 59, 59, 999), L"12:59:59 PM", L"12:59 PM", L"Thursday, February 29, 2024", L"2/29/2024"},
        {fields(1601, 1, 1, 11, 0, 0), L"11:00:00 AM", L"11:00 AM", L"Monday, January 01, 1601", L"1/1/1601"},
    };
    // clang-format on
    for (const Case& c : cases) {
        DateTime t(c.time);
        EXPECT_EQ(os::format_time_with_seconds(t), c.time_text);
        EXPECT_EQ(os::format_time(t, true), c.time_text);
        EXPECT_EQ(os::format_time(t, false), c.time_no_seconds);
        EXPECT_EQ(os::format_date_system(t, true), c.long_date);
        EXPECT_EQ(os::format_date_system(t, false), c.short_date);
    }
    // Fields that name no day or time give empty texts.
    DateTime bad(fields(2026, 13, 1, 25, 0, 0));
    EXPECT_EQ(os::format_date_system(bad, true), L"");
    EXPECT_EQ(os::format_date_system(bad, false), L"");
    EXPECT_EQ(os::format_time(bad, true), L"");
    DateTime bad_date(fields(2026, 4, 31, 8, 5, 0));
    EXPECT_EQ(os::format_date_system(bad_date, false), L"");
    EXPECT_EQ(os::format_time(bad_date, false), L"8:05 AM");
}

TEST(StopWatchTest, TickCounterAcrossTheWrap) {
    test::TestClock clock(0xFFFFFFF0u, fields(2026, 1, 1));
    TickCounter counter;
    StopWatch watch;
    clock.advance(0x30);
    EXPECT_EQ(counter.lap(), 0x30u);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.048);
    EXPECT_DOUBLE_EQ(watch.lap(), 0.048);
    EXPECT_EQ(counter.lap(), 0u);
    EXPECT_DOUBLE_EQ(watch.lap(), 0.0);
    clock.advance(1500);
    EXPECT_EQ(counter.lap(), 1500u);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 1.5);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 1.5);
}

}  // namespace
