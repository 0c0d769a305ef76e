#pragma once

#include <cstdint>

namespace platform {

// A calendar date and time of day, field by field, as the handheld keeps it.
// day_of_week: 0 is Sunday.
struct SystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day_of_week = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

// A file time counts 100-nanosecond intervals since 1601-01-01 00:00:00.
constexpr std::uint64_t file_time_units_per_ms = 10000;

// Fails (out untouched) unless every field is in range: year 1601..30827, month
// 1..12, day within the month (leap years of the Gregorian calendar), hour < 24,
// minute < 60, second < 60, milliseconds < 1000. The day of the week is ignored.
[[nodiscard]] bool system_time_to_file_time(const SystemTime& time, std::uint64_t* out);
// Fails (out untouched) for a file time of 2^63 or more; fills the day of the week.
[[nodiscard]] bool file_time_to_system_time(std::uint64_t file_time, SystemTime* out);
// -1, 0 or 1.
int compare_file_time(std::uint64_t a, std::uint64_t b);

// Whether the date fields alone name a real day in 1601..30827.
bool is_valid_date(int year, int month, int day);

}  // namespace platform
