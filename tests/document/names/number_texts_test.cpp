#include "document/names/number_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(NumberTexts, TwoDigits) {
    // clang-format off
    const std::vector<std::pair<int, std::wstring>> cases = {
        {0, L"00"},
        {5, L"05"},
        {42, L"42"},
        {123, L"23"},
        {-5, L"-5"},
        {-42, L"42"},
        {100, L"00"},
    };
    // clang-format on
    for (const auto& [n, text] : cases) EXPECT_EQ(two_digits(n), text) << n;
}

TEST(NumberTexts, SizeText) {
    const std::vector<std::pair<u64, std::wstring>> cases = {
        {0, L""},
        {1, L"1B"},
        {512, L"512B"},
        {1023, L"1023B"},
        {1024, L"1K"},
        {20480, L"20K"},
        {1048575, L"1023K"},
        {1048576, L"1.0M"},
        {1572864, L"1.5M"},
        {2097151, L"1.9M"},
        // From 2 GiB on a signed 32-bit size would turn negative.
        {2147483648ull, L"2048.0M"},
        {3221225472ull + 943719, L"3072.9M"},
        {4294967295ull, L"4095.9M"},
        {5000000000ull, L"4768.3M"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(size_text(bytes), text) << bytes;
}

TEST(NumberTexts, DurationText) {
    const std::vector<std::pair<double, std::wstring>> cases = {
        {0.0, L"0:00:00"},
        {59.0, L"0:00:59"},
        {3725.9, L"1:02:05"},
        {-3.0, L"0:00:00"},
        {35999.9, L"9:59:59"},
        {36000.0, L"10 h"},
        {std::nan(""), L"0:00:00"},
        {-std::numeric_limits<double>::infinity(), L"0:00:00"},
        // Too large for any integer: clamped before the conversion.
        {1e300, L"277777777 h"},
        {std::numeric_limits<double>::infinity(), L"277777777 h"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(duration_text(seconds), text) << seconds;
}

}  // namespace
