#include "core/time/date_time.h"

#include <cmath>

#include "platform/time/clock.h"
#include "platform/time/locale_format.h"

DateTime::DateTime() {
    clear();
}

DateTime::DateTime(const SystemTime& time) {
    clear();
    set_date(time.year, time.month, time.day);
    set_time(time.hour, time.minute, time.second + time.milliseconds / 1000.0);
}

DateTime DateTime::now() {
    DateTime result;
    // The clock's fields always name a real moment.
    (void)result.set_system_time(platform::local_time());
    return result;
}

void DateTime::clear() {
    file_time_ = 0;
    ticks_ = 0;
    (void)platform::file_time_to_system_time(0, &system_time_);
}

bool DateTime::set_file_time(u64 file_time) {
    SystemTime fields;
    if (!platform::file_time_to_system_time(file_time, &fields))
        return false;
    file_time_ = file_time;
    system_time_ = fields;
    ticks_ = file_time;
    return true;
}

bool DateTime::set_system_time(const SystemTime& time) {
    system_time_ = time;
    u64 file_time;
    if (!platform::system_time_to_file_time(time, &file_time))
        return false;
    file_time_ = file_time;
    ticks_ = file_time;
    return true;
}

void DateTime::derive_file_time() {
    u64 file_time;
    if (!platform::system_time_to_file_time(system_time_, &file_time))
        return;
    file_time_ = file_time;
    ticks_ = file_time;
}

bool DateTime::set_date(int year, int month, int day) {
    system_time_.year = static_cast<u16>(year);
    system_time_.month = static_cast<u16>(month);
    system_time_.day = static_cast<u16>(day);
    derive_file_time();
    return true;
}

bool DateTime::set_time(int hour, int minute, double seconds) {
    // Seconds beyond any field's range (or no number) make a field that names no
    // moment, as a negative or huge count of seconds does.
    if (!(seconds > -1.0 && seconds < 65536.0))
        seconds = 65535.0;
    double whole = std::trunc(seconds);
    // The fraction is rounded to the millisecond it stands for: 5.123 is 5 s and
    // 123 ms although its binary value lies just below.
    double ms = std::floor((seconds - whole) * 1000.0 + 1e-6);
    if (ms > 999)
        ms = 999;
    system_time_.hour = static_cast<u16>(hour);
    system_time_.minute = static_cast<u16>(minute);
    system_time_.second = static_cast<u16>(static_cast<int>(whole));
    system_time_.milliseconds = static_cast<u16>(static_cast<int>(ms));
    derive_file_time();
    return true;
}

double DateTime::seconds() const {
    return system_time_.second + system_time_.milliseconds * 0.001;
}

bool DateTime::operator<(const DateTime& other) const {
    return platform::compare_file_time(file_time_, other.file_time_) < 0;
}

bool DateTime::operator>(const DateTime& other) const {
    return platform::compare_file_time(file_time_, other.file_time_) >= 1;
}

namespace os {

std::wstring format_time(const DateTime& time, bool with_seconds) {
    std::wstring text;
    if (!platform::format_time(time.system_time(), with_seconds, &text))
        return std::wstring();
    return text.substr(0, 128);
}

std::wstring format_time_with_seconds(const DateTime& time) {
    return format_time(time, true);
}

std::wstring format_date_system(const DateTime& time, bool long_format) {
    std::wstring text;
    if (!platform::format_date(time.system_time(), long_format, &text))
        return std::wstring();
    return text.substr(0, 128);
}

}  // namespace os
