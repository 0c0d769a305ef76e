#include "platform/text/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string bytes(const std::u16string& units) {
    std::string out;
    for (char16_t u : units) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

// The strict reading refuses what the lenient one would turn into U+FFFD.
TEST(Utf16, StrictReadingOfLittleEndianBytes) {
    struct Case {
        std::string data;
        bool valid;
        std::wstring text;
    };
    const Case cases[] = {
        {"", true, L""},
        {bytes(u"Ab\u00E9"), true, L"Ab\u00E9"},
        {bytes(u"\xD83D\xDE00"), true, L"\x1F600"},
        {bytes(std::u16string(1, u'\0')), true, std::wstring(1, L'\0')},
        {"A", false, L""},                     // an odd size
        {bytes(u"a\xD83D"), false, L""},       // a high surrogate at the end
        {bytes(u"\xD83Dx"), false, L""},       // a high surrogate alone
        {bytes(u"\xDE00\xD83D"), false, L""},  // a pair the wrong way round
    };
    for (const auto& c : cases) {
        std::wstring text;
        EXPECT_EQ(platform::decode_utf16le(c.data, &text), c.valid);
        if (c.valid) {
            EXPECT_EQ(text, c.text);
        }
    }
}

}  // namespace
