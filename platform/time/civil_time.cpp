#include "platform/time/civil_time.h"

namespace platform {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;

bool is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

// Days since 1601-01-01 of a proleptic Gregorian date (years from 1601).
std::int64_t days_from_civil(int year, int month, int day) {
    std::int64_t y = year - 1601;
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m) days += days_in_month(year, m);
    return days + day - 1;
}

}  // namespace

bool is_valid_date(int year, int month, int day) {
    return year >= 1601 && year <= 30827 && month >= 1 && month <= 12 && day >= 1 &&
           day <= days_in_month(year, month);
}

bool system_time_to_file_time(const SystemTime& t, std::uint64_t* out) {
    if (!is_valid_date(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 59 ||
        t.milliseconds > 999)
        return false;
    std::int64_t ms = days_from_civil(t.year, t.month, t.day) * kMsPerDay +
                      ((t.hour * 60 + t.minute) * 60 + t.second) * 1000LL + t.milliseconds;
    *out = static_cast<std::uint64_t>(ms) * file_time_units_per_ms;
    return true;
}

bool file_time_to_system_time(std::uint64_t file_time, SystemTime* out) {
    if (file_time >> 63)
        return false;
    std::uint64_t ms = file_time / file_time_units_per_ms;
    std::uint64_t days = ms / kMsPerDay;
    std::uint64_t in_day = ms % kMsPerDay;
    SystemTime t;
    // 1601-01-01 was a Monday.
    t.day_of_week = static_cast<std::uint16_t>((days + 1) % 7);
    // Whole 400-year cycles of 146097 days, then years one by one (at most 400).
    std::uint64_t year = 1601 + 400 * (days / 146097);
    std::uint64_t rest = days % 146097;
    while (true) {
        std::uint64_t length = is_leap(static_cast<int>(year)) ? 366 : 365;
        if (rest < length)
            break;
        rest -= length;
        ++year;
    }
    int month = 1;
    while (rest >= static_cast<std::uint64_t>(days_in_month(static_cast<int>(year), month))) {
        rest -= days_in_month(static_cast<int>(year), month);
        ++month;
    }
    t.year = static_cast<std::uint16_t>(year);
    t.month = static_cast<std::uint16_t>(month);
    t.day = static_cast<std::uint16_t>(rest + 1);
    t.hour = static_cast<std::uint16_t>(in_day / 3600000);
    t.minute = static_cast<std::uint16_t>(in_day / 60000 % 60);
    t.second = static_cast<std::uint16_t>(in_day / 1000 % 60);
    t.milliseconds = static_cast<std::uint16_t>(in_day % 1000);
    *out = t;
    return true;
}

int compare_file_time(std::uint64_t a, std::uint64_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace platform
