#include "platform/text/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, RoundTripAndInvalidBytes) {
    const std::wstring text = L"Rec \xE9\x416\x1F600";
    EXPECT_EQ(platform::to_utf8(text), "Rec \xC3\xA9\xD0\x96\xF0\x9F\x98\x80");
    EXPECT_EQ(platform::from_utf8(platform::to_utf8(text)), text);
    struct Case {
        std::string bytes;
        std::wstring text;
    };
    // clang-format off
    const Case cases[] = {
        {"\xFF", L"\xFFFD"},
        {"a\xC3", L"a\xFFFD"},        // cut short
        {"\xC0\xAF", L"\xFFFD"},      // over-long form
        {"\xED\xA0\x80", L"\xFFFD"},  // an encoded surrogate
        {"\xE2\x82x", L"\xFFFDx"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(platform::from_utf8(c.bytes), c.text);
}

// The strict reading takes exactly the sequences the lenient one decodes without
// a replacement character.
TEST(Utf8, StrictReadingRefusesWhatTheLenientOneReplaces) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"Rec \xC3\xA9\xD0\x96\xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xEF\xBF\xBD", true},       // U+FFFD itself
        {"\x80", false},              // a stray continuation byte
        {"a\xC3", false},             // cut short
        {"\xC1\xBF", false},          // over-long
        {"\xE0\x9F\xBF", false},      // over-long
        {"\xF0\x8F\xBF\xBF", false},  // over-long
        {"\xED\xBF\xBF", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::wstring strict;
        EXPECT_EQ(platform::decode_utf8(c.bytes, &strict), c.valid);
        if (c.valid) {
            EXPECT_EQ(strict, platform::from_utf8(c.bytes));
        } else {
            EXPECT_NE(platform::from_utf8(c.bytes).find(L'\xFFFD'), std::wstring::npos);
        }
    }
}

}  // namespace
