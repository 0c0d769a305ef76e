#include "skin/language/dictionary.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/text/utf16.h"
#include "tests/support/temp_device.h"

namespace {

using Table = std::map<std::wstring, std::wstring>;

std::string utf16_file(const std::wstring& text) {
    return "\xFF\xFE" + platform::wide_to_utf16le(text);
}

struct ParseCase {
    const char* name;
    std::wstring text;
    Table want;
};

TEST(Dictionary, ParsesEntriesByTheFileRules) {
    // clang-format off
    const ParseCase cases[] = {
        {"equals sign, trailing blanks kept", L"Key=value  \n", {{L"Key", L"value  "}}},
        {"blank before the equals sign starts the value with it", L"Key = word", {{L"Key", L"= word"}}},
        {"blank between key and value", L"Key word", {{L"Key", L"word"}}},
        {"blanks and a tab between key and value", L"Key \t  two words\r\n", {{L"Key", L"two words"}}},
        {"key alone at the end", L"Key", {{L"Key", L""}}},
        {"key alone on its line", L"Key\nOther=x", {{L"Key", L""}, {L"Other", L"x"}}},
        {"key and blanks before the line end", L"Key   \r\nOther=x", {{L"Key", L""}, {L"Other", L"x"}}},
        {"equals sign inside the value kept", L"Key=a=b = c", {{L"Key", L"a=b = c"}}},
        {"empty value after the equals sign", L"Key=\nB=1", {{L"Key", L""}, {L"B", L"1"}}},
        {"white space and empty lines skipped", L"\r\n\r\n  \tA=1\r\n\n\n   B=2\r\n", {{L"A", L"1"}, {L"B", L"2"}}},
        {"empty key dropped with its value", L"=orphan\nA=1", {{L"A", L"1"}}},
        {"second value of a key wins", L"A=first\nA=second", {{L"A", L"second"}}},
        {"keys are case-sensitive", L"a=small\nA=big", {{L"a", L"small"}, {L"A", L"big"}}},
        {"no escapes, no comments", L"#A=1\n;B=\\n", {{L"#A", L"1"}, {L";B", L"\\n"}}},
        {"CR alone ends a line", L"A=1\rB=2", {{L"A", L"1"}, {L"B", L"2"}}},
        {"empty text", L"", {}},
        {"only white space", L" \r\n\t ", {}},
        {"non-Latin text", L"Cancel=\u041E\u0442\u043C\u0435\u043D\u0430", {{L"Cancel", L"\u041E\u0442\u043C\u0435\u043D\u0430"}}},
    };
    // clang-format on
    for (const ParseCase& c : cases) {
        Dictionary d;
        d.parse_text(c.text);
        EXPECT_EQ(d.table(), c.want) << c.name;
    }
}

TEST(Dictionary, TranslateAndGetFallBack) {
    Dictionary d;
    d.parse_text(L"Cancel=Abbrechen\nEmpty=");
    EXPECT_EQ(d.translate(L"Cancel"), L"Abbrechen");
    EXPECT_EQ(d.translate(L"Empty"), L"");
    const std::wstring missing = L"NoSuchKey";
    EXPECT_EQ(&d.translate(missing), &missing);

    const std::wstring fallback = L"fallback";
    EXPECT_EQ(*d.get(L"Cancel", &fallback), L"Abbrechen");
    EXPECT_EQ(d.get(L"NoSuchKey", &fallback), &fallback);
    EXPECT_EQ(d.get(L"NoSuchKey", nullptr), nullptr);
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    Table want;
};

// Both encodings read as the same entries; a mark that cannot start UTF-16
// (an odd size) is read one byte per character.
TEST(Dictionary, ReadsUtf16WithAMarkAndBytesOtherwise) {
    // clang-format off
    const EncodingCase cases[] = {
        {"UTF-16LE with a byte-order mark", utf16_file(L"Key=Gr\u00FC\u00DFe \u4E2D\n"), {{L"Key", L"Gr\u00FC\u00DFe \u4E2D"}}},
        {"UTF-16LE with a character beyond the BMP", utf16_file(L"Key=\U0001F600"), {{L"Key", L"\U0001F600"}}},
        {"one byte per character", "Key=Gr\xFC\xDF" "e\n", {{L"Key", L"Gr\u00FC\u00DFe"}}},
        {"byte-order mark with an odd size", "\xFF\xFE" "A=1\nB", {{L"\u00FF\u00FE" L"A", L"1"}, {L"B", L""}}},
        {"the mark alone", "\xFF\xFE", {}},
        {"an empty file", "", {}},
        {"a single byte", "A", {{L"A", L""}}},
    };
    // clang-format on
    test::TempDevice device;
    for (const EncodingCase& c : cases) {
        test::write_host_file(device.host("lang.lng"), c.bytes);
        Dictionary d;
        EXPECT_TRUE(d.parse_file(L"\\lang.lng")) << c.name;
        EXPECT_EQ(d.table(), c.want) << c.name;
    }
}

TEST(Dictionary, ReloadReplacesTheTableOnlyWhenTheFileOpens) {
    test::TempDevice device;
    test::write_host_file(device.host("a.lng"), "A=1\nShared=a\n");
    test::write_host_file(device.host("b.lng"), utf16_file(L"B=2\nShared=b\n"));
    test::write_host_file(device.host("empty.lng"), "");

    Dictionary d(L"\\a.lng");
    EXPECT_EQ(d.path(), L"\\a.lng");
    EXPECT_EQ(d.table(), (Table{{L"A", L"1"}, {L"Shared", L"a"}}));

    EXPECT_TRUE(d.reload(L"\\b.lng"));
    EXPECT_EQ(d.path(), L"\\b.lng");
    EXPECT_EQ(d.table(), (Table{{L"B", L"2"}, {L"Shared", L"b"}})) << "no entry of a.lng is left";

    EXPECT_FALSE(d.reload(L"\\missing.lng"));
    EXPECT_EQ(d.path(), L"\\b.lng");
    EXPECT_EQ(d.translate(L"Shared"), L"b") << "a failed switch keeps the language";

    EXPECT_TRUE(d.reload(L"\\empty.lng"));
    EXPECT_TRUE(d.table().empty());
    EXPECT_EQ(d.translate(L"Shared"), L"Shared");

    // parse_file adds to the table rather than replacing it.
    EXPECT_TRUE(d.parse_file(L"\\a.lng"));
    EXPECT_TRUE(d.parse_file(L"\\b.lng"));
    EXPECT_EQ(d.table(), (Table{{L"A", L"1"}, {L"B", L"2"}, {L"Shared", L"b"}}));
    EXPECT_FALSE(d.parse_file(L"\\missing.lng"));

    Dictionary missing(L"\\missing.lng");
    EXPECT_EQ(missing.path(), L"\\missing.lng");
    EXPECT_TRUE(missing.table().empty());
}

}  // namespace
