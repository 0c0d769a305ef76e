#include "platform/time/locale_format.h"

namespace platform {

const wchar_t* const time_picture = L"h:mm:ss tt";
const wchar_t* const time_picture_no_seconds = L"h:mm tt";
const wchar_t* const short_date_picture = L"M/d/yyyy";
const wchar_t* const long_date_picture = L"dddd, MMMM dd, yyyy";

namespace {

const wchar_t* const kDays[7] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                 L"Thursday", L"Friday", L"Saturday"};
const wchar_t* const kMonths[12] = {L"January",   L"February", L"March",    L"April",
                                    L"May",       L"June",     L"July",     L"August",
                                    L"September", L"October",  L"November", L"December"};

std::wstring number(unsigned value, size_t min_digits) {
    std::wstring s = std::to_wstring(value);
    if (s.size() < min_digits)
        s.insert(0, min_digits - s.size(), L'0');
    return s;
}

int weekday(const SystemTime& t) {
    std::uint64_t file_time = 0;
    SystemTime day = t;
    day.hour = day.minute = day.second = day.milliseconds = 0;
    SystemTime out;
    if (!system_time_to_file_time(day, &file_time) || !file_time_to_system_time(file_time, &out))
        return 0;
    return out.day_of_week;
}

}  // namespace

std::wstring format_picture(const SystemTime& t, const std::wstring& picture) {
    std::wstring out;
    size_t i = 0;
    while (i < picture.size()) {
        wchar_t c = picture[i];
        if (c == L'\'') {
            ++i;
            while (i < picture.size()) {
                if (picture[i] == L'\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == L'\'') {
                        out += L'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += picture[i++];
            }
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        unsigned hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
        switch (c) {
            case L'd':
                if (run >= 4)
                    out += kDays[weekday(t)];
                else if (run == 3)
                    out += std::wstring(kDays[weekday(t)]).substr(0, 3);
                else
                    out += number(t.day, run);
                break;
            case L'M':
                if (t.month < 1 || t.month > 12)
                    break;
                if (run >= 4)
                    out += kMonths[t.month - 1];
                else if (run == 3)
                    out += std::wstring(kMonths[t.month - 1]).substr(0, 3);
                else
                    out += number(t.month, run);
                break;
            case L'y':
                if (run <= 2)
                    out += number(t.year % 100, run);
                else
                    out += number(t.year, 4);
                break;
            case L'h':
                out += number(hour12, run >= 2 ? 2 : 1);
                break;
            case L'H':
                out += number(t.hour, run >= 2 ? 2 : 1);
                break;
            case L'm':
                out += number(t.minute, run >= 2 ? 2 : 1);
                break;
            case L's':
                out += number(t.second, run >= 2 ? 2 : 1);
                break;
            case L't':
                if (run >= 2)
                    out += t.hour < 12 ? L"AM" : L"PM";
                else
                    out += t.hour < 12 ? L'A' : L'P';
                break;
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

bool format_time(const SystemTime& t, bool with_seconds, std::wstring* out) {
    if (t.hour > 23 || t.minute > 59 || t.second > 59 || t.milliseconds > 999)
        return false;
    *out = format_picture(t, with_seconds ? time_picture : time_picture_no_seconds);
    return true;
}

bool format_date(const SystemTime& t, bool long_format, std::wstring* out) {
    if (!is_valid_date(t.year, t.month, t.day))
        return false;
    *out = format_picture(t, long_format ? long_date_picture : short_date_picture);
    return true;
}

}  // namespace platform
