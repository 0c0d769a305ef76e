#include "document/names/number_texts.h"

#include <cmath>

#include "core/text/text.h"

namespace {

// About 31,700 years: far beyond any recording, and well inside a 64-bit integer.
constexpr double longest_duration = 1e12;

}  // namespace

std::wstring two_digits(int n) {
    std::wstring text;
    text << n;
    if (text.size() == 1)
        return L"0" + text;
    if (text.size() >= 3)
        return text.substr(text.size() - 2);
    return text;
}

std::wstring size_text(u64 bytes) {
    std::wstring text;
    if (bytes == 0)
        return text;
    if (bytes < 1024) {
        text << static_cast<unsigned long long>(bytes) << L"B";
    } else if (bytes < 1048576) {
        text << static_cast<unsigned long long>(bytes / 1024) << L"K";
    } else {
        const u64 megabytes = bytes / 1048576;
        const double tenths = std::floor(double(bytes) * 10.0 / 1048576.0);
        // The double may round up at the next whole megabyte; the integer part decides.
        u64 decimal = u64(tenths) - 10 * megabytes;
        if (decimal > 9)
            decimal = 9;
        text << static_cast<unsigned long long>(megabytes) << L"."
             << static_cast<unsigned long long>(decimal) << L"M";
    }
    return text;
}

std::wstring duration_text(double seconds) {
    double clamped = seconds > 0.0 ? seconds : 0.0;  // NaN fails the test too
    if (clamped > longest_duration)
        clamped = longest_duration;
    const long long s = static_cast<long long>(clamped);
    const long long h = s / 3600;
    const long long m = (s - 3600 * h) / 60;
    const long long sec = s - 60 * (s / 60);
    std::wstring text;
    if (h < 10) {
        text << h << L":" << two_digits(int(m)) << L":" << two_digits(int(sec));
    } else {
        text << h << L" h";
    }
    return text;
}
