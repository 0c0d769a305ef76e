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
    const Case cases[] = {
        {"\xFF", L"\xFFFD"},         {"a\xC3", L"a\xFFFD"},  // cut short
        {"\xC0\xAF", L"\xFFFD"},                             // over-long form
        {"\xED\xA0\x80", L"\xFFFD"},                         // an encoded surrogate
        {"\xE2\x82x", L"\xFFFDx"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::from_utf8(c.bytes), c.text);
}

}  // namespace
