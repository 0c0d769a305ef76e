#include "core/text/utf16.h"

#include <gtest/gtest.h>

namespace {

struct Utf16Case {
    std::wstring text;
    std::u16string units;
};

TEST(Utf16, RoundTripsIncludingSurrogatePairs) {
    const Utf16Case cases[] = {
        {L"", u""},
        {L"Abc", u"Abc"},
        {L"\xE9\x416", u"\u00E9\u0416"},
        {L"\x1F600", u"\xD83D\xDE00"},
        {L"a\x10FFFF", u"a\xDBFF\xDFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(os::to_utf16(c.text), c.units);
        EXPECT_EQ(os::from_utf16(c.units), c.text);
        EXPECT_EQ(os::utf16_length(c.text), c.units.size());
        std::string bytes = os::wide_to_utf16le(c.text);
        ASSERT_EQ(bytes.size(), c.units.size() * 2);
        EXPECT_EQ(os::utf16le_to_wide(reinterpret_cast<const u8*>(bytes.data()), bytes.size()),
                  c.text);
    }
}

TEST(Utf16, LoneSurrogatesAndOddBytes) {
    const char16_t lone_high[] = {0xD83D, u'x'};
    EXPECT_EQ(os::from_utf16(lone_high, 2), L"\xFFFDx");
    const char16_t lone_low[] = {0xDE00};
    EXPECT_EQ(os::from_utf16(lone_low, 1), L"\xFFFD");
    const char16_t high_at_end[] = {u'a', 0xD83D};
    EXPECT_EQ(os::from_utf16(high_at_end, 2), L"a\xFFFD");
    const u8 odd[] = {0x41, 0x00, 0x42};
    EXPECT_EQ(os::utf16le_to_wide(odd, 3), L"A");
    // A character that UTF-16 cannot hold goes out as the replacement character.
    EXPECT_EQ(os::to_utf16(std::wstring(1, static_cast<wchar_t>(0x110000))), u"\xFFFD");
}

}  // namespace
