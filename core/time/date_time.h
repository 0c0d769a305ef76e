#pragma once

#include <string>

#include "core/base/types.h"
#include "platform/time/civil_time.h"

// A date and time: the calendar fields and the same moment as a file time (100 ns
// units since 1601-01-01), kept in step by the setters. Fields that name no real
// moment (month 13, 31 April, a year before 1601) are kept as given while the file
// time keeps the last valid moment. Comparisons use the file time. The system's
// times are local times.
class DateTime {
  public:
    using SystemTime = platform::SystemTime;

    // 1601-01-01 00:00:00.000, file time 0.
    DateTime();
    // The fields' date, then their time of day with the milliseconds as a fraction.
    explicit DateTime(const SystemTime& time);
    DateTime(const DateTime&) = default;
    DateTime& operator=(const DateTime&) = default;

    // The local date and time of the device clock.
    static DateTime now();

    void clear();
    // False (fields unchanged) when the file time is 2^63 or more.
    [[nodiscard]] bool set_file_time(u64 file_time);
    // Stores the fields; false when they name no real moment (file time unchanged).
    [[nodiscard]] bool set_system_time(const SystemTime& time);
    // Change the date or the time of day and re-derive the file time when the
    // fields allow it; always true. Seconds carry the milliseconds as a fraction.
    bool set_date(int year, int month, int day);
    bool set_time(int hour, int minute, double seconds);

    int year() const { return system_time_.year; }
    int month() const { return system_time_.month; }
    int day() const { return system_time_.day; }
    int hour() const { return system_time_.hour; }
    int minute() const { return system_time_.minute; }
    // Seconds and milliseconds as one number.
    double seconds() const;
    const SystemTime& system_time() const { return system_time_; }
    u64 file_time() const { return file_time_; }
    u64 ticks() const { return ticks_; }

    bool operator<(const DateTime& other) const;
    bool operator>(const DateTime& other) const;

  private:
    void derive_file_time();

    SystemTime system_time_;
    u64 file_time_ = 0;
    u64 ticks_ = 0;
};

namespace os {

// The time of the fixed English (United States) locale: "3:07:09 PM", or without
// seconds "3:07 PM"; an empty text when the time fields are out of range.
std::wstring format_time(const DateTime& time, bool with_seconds);
std::wstring format_time_with_seconds(const DateTime& time);
// The long date ("Monday, December 21, 2026") or the short one ("12/21/2026");
// an empty text when the date is no real day.
std::wstring format_date_system(const DateTime& time, bool long_format);

}  // namespace os
