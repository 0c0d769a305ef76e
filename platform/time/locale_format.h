#pragma once

#include <string>

#include "platform/time/civil_time.h"

namespace platform {

// The device's locale is fixed to English (United States), so that dates and
// times, which go into file names, read the same on every machine:
//   time "h:mm:ss tt" (3:07:09 PM), without seconds "h:mm tt" (3:07 PM),
//   short date "M/d/yyyy" (12/21/2026), long date "dddd, MMMM dd, yyyy"
//   (Monday, December 21, 2026).
extern const wchar_t* const time_picture;
extern const wchar_t* const time_picture_no_seconds;
extern const wchar_t* const short_date_picture;
extern const wchar_t* const long_date_picture;

// The time of day; fails (out untouched) when the hour, minute, second or
// milliseconds field is out of range. The date fields are not looked at.
[[nodiscard]] bool format_time(const SystemTime& time, bool with_seconds, std::wstring* out);
// The date; fails (out untouched) when the date is not a real day of 1601..30827.
// The weekday comes from the date, not from the day_of_week field.
[[nodiscard]] bool format_date(const SystemTime& time, bool long_format, std::wstring* out);

// A picture of the locale's kind: d dd ddd dddd, M MM MMM MMMM, y yy yyyy,
// h hh H HH, m mm, s ss, t tt; text in single quotes ('' is one quote) and any
// other character is copied.
std::wstring format_picture(const SystemTime& time, const std::wstring& picture);

}  // namespace platform
