#include "core/text/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>

#include "tests/support/capture_log.h"
#include "tests/support/memory_stream.h"

namespace {

TEST(TextBuilding, AppendsInOrderWithNothingBetween) {
    std::wstring s;
    s << 5 << L"wide" << "narrow";
    EXPECT_EQ(s, L"5widenarrow");
}

TEST(TextBuilding, EveryIntegerTypeIsItsDecimalText) {
    std::wstring s;
    s << u32(4000000000u) << L" " << s64(-9000000000LL) << L" " << u64(18446744073709551615ULL)
      << L" " << size_t(7) << L" " << u8(200) << L" " << s16(-3) << L" " << INT_MIN;
    EXPECT_EQ(s, L"4000000000 -9000000000 18446744073709551615 7 200 -3 -2147483648");
}

TEST(TextBuilding, SingleCharactersAppendTheCharacterNotItsNumber) {
    std::wstring s;
    s << L'A' << 'b' << L'\x416' << char('\xE9');
    EXPECT_EQ(s, L"Ab\x416\xE9");
}

TEST(TextBuilding, NarrowTextWidensBytePerCharacterAndAppends) {
    std::wstring s = L"x";
    s << "caf\xE9";
    EXPECT_EQ(s, L"xcaf\xE9");
}

TEST(TextBuilding, TemporaryBuilderAndNullPointers) {
    std::wstring s = std::wstring() << L"a" << 1 << static_cast<const wchar_t*>(nullptr)
                                    << static_cast<const char*>(nullptr);
    EXPECT_EQ(s, L"a1");
}

TEST(LogOperators, WriteNumbersBooleansAndText) {
    test::CaptureLogStream log;
    log << "n=" << 3 << L" " << 2.5 << L" " << true << L" " << false << L" " << u32(7) << L'\n';
    EXPECT_EQ(log.text, L"n=3 2.500000 true false 7\n");
}

TEST(Numbers, HugeDoubleFitsItsBuffer) {
    std::string text = os::format_double(1e300);
    EXPECT_LT(text.size(), 120u);
    EXPECT_NE(text.find("e+300"), std::string::npos);
    EXPECT_EQ(os::format_double(-0.5), "-0.500000");
}

TEST(Numbers, FormatPairAppendsTwoNumbersWithABlank) {
    std::string s = "at ";
    EXPECT_TRUE(os::format_pair(s, -4, 12));
    EXPECT_EQ(s, "at -4 12");
}

struct ParseCase {
    const wchar_t* text;
    bool found;            // a position was returned
    int expected_out;      // out after the call (starts as 77)
    size_t expected_stop;  // offset of the returned position
};

TEST(ParseInt, Table) {
    const ParseCase cases[] = {
        {L" -12ab", true, -12, 4},
        {L"+", false, 77, 0},
        {L"x", false, 0, 0},
        {L"", false, 77, 0},
        {L"   ", false, 77, 0},
        {L"42", true, 42, 2},
        {L"+7 ", true, 7, 2},
        {L"- 5", false, 0, 0},
        {L"99999999999", true, INT_MAX, 11},
        {L"-2147483648", true, INT_MIN, 11},
        {L"-99999999999999999999", true, INT_MIN, 21},
    };
    for (const auto& c : cases) {
        int out = 77;
        const wchar_t* begin = c.text;
        const wchar_t* end = begin + std::wcslen(begin);
        const wchar_t* stop = os::parse_int(begin, end, out);
        EXPECT_EQ(stop != nullptr, c.found) << "text: '" << c.text << "'";
        EXPECT_EQ(out, c.expected_out) << "text: '" << c.text << "'";
        if (stop) {
            EXPECT_EQ(static_cast<size_t>(stop - begin), c.expected_stop);
        }
    }
    int value = 0;
    EXPECT_TRUE(os::parse_int_text(L"12px", value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(os::parse_int_text(L"px", value));
}

TEST(StringHelpers, PrefixSplitAndReplace) {
    std::wstring rest = L"unchanged";
    EXPECT_TRUE(os::starts_with(L"Record 1", L"Record"));
    EXPECT_FALSE(os::starts_with(L"Rec", L"Record"));
    EXPECT_FALSE(os::starts_with(L"record", L"Record"));
    EXPECT_FALSE(os::strip_prefix(L"abc", L"x", &rest));
    EXPECT_EQ(rest, L"unchanged");
    EXPECT_TRUE(os::strip_prefix(L"abc", L"a", &rest));
    EXPECT_EQ(rest, L"bc");

    std::wstring before = L"b", after = L"a";
    EXPECT_FALSE(os::split_once(L"no separator", L"=", &before, &after));
    EXPECT_EQ(before + after, L"ba");
    EXPECT_TRUE(os::split_once(L"key=value=more", L"=", &before, &after));
    EXPECT_EQ(before, L"key");
    EXPECT_EQ(after, L"value=more");

    EXPECT_EQ(os::replace_all(L"You have %count% files", L"%count%", L"12"), L"You have 12 files");
    EXPECT_EQ(os::replace_all(L"aaa", L"a", L"aa"), L"aaaaaa");
    EXPECT_EQ(os::replace_all(L"abc", L"", L"x"), L"abc");
    EXPECT_EQ(os::append_char(L"ab", L'c'), L"abc");
}

TEST(StringHelpers, CaseMappingKnowsEveryScript) {
    EXPECT_EQ(os::to_lower(L"ABC \x416\x41E\xC9"), L"abc \x436\x43E\xE9");
    EXPECT_EQ(os::to_upper(L"abc \x436\x43E\xE9"), L"ABC \x416\x41E\xC9");
}

struct NarrowCase {
    std::wstring wide;
    bool ok;
    std::string narrow;
};

TEST(Conversions, WideToNarrowIsLatin1) {
    // clang-format off
    const NarrowCase cases[] = {
        {L"Hello", true, "Hello"},
        {L"caf\xE9", true, "caf\xE9"},
        {L"", true, ""},
        {L"\x416", false, "old"},
        {L"ok\x20AC", false, "old"},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string out = "old";
        EXPECT_EQ(os::wide_chars_to_narrow(c.wide.data(), static_cast<u32>(c.wide.size()), out),
                  c.ok);
        EXPECT_EQ(out, c.narrow);
    }
    std::string out;
    const wchar_t text[] = L"\x416";
    EXPECT_EQ(os::wide_to_narrow(out, text, text + 1), nullptr);
}

TEST(Conversions, NarrowToWideIsBytePerCharacter) {
    std::wstring out = L"old";
    const char bytes[] = "A\xFF\x80";
    EXPECT_TRUE(os::narrow_chars_to_wide(bytes, 3, out));
    EXPECT_EQ(out, L"A\xFF\x80");
    EXPECT_TRUE(os::to_wide("xy", &out));
    EXPECT_EQ(out, L"xy");
}

TEST(Clamp, Bounds) {
    EXPECT_EQ(clamp(5, 0, 1), 1);
    EXPECT_EQ(clamp(0, 0, 1), 0);
    EXPECT_EQ(clamp(-1, 0, 1), 0);
    EXPECT_EQ(clamp(0.5, 0, 1), 0.5);
}

struct ReadTextCase {
    const char* name;
    std::string bytes;
    u32 start;
    u32 max_bytes;
    bool result;
    std::string narrow;  // "<untouched>" when it must not change
    std::wstring wide;   // L"<untouched>" likewise
};

TEST(ReadText, Table) {
    const std::string untouched = "<untouched>";
    const std::wstring wuntouched = L"<untouched>";
    const std::string big_endian_a("\xFE\xFF\x00\x41", 4);
    // clang-format off
    const ReadTextCase cases[] = {
        {"utf16 letter", std::string("\xFF\xFE\x41\x00", 4), 0, 100, true, untouched, L"A"},
        {"two letters", "ab", 0, 100, false, "ab", wuntouched},
        {"three letters", "abc", 0, 100, false, "abc", wuntouched},
        {"limit two", "abcdef", 0, 2, false, "ab", wuntouched},
        {"mark only", "\xFF\xFE", 0, 100, true, untouched, L""},
        {"surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), 0, 100, true, untouched, L"\x1F600"},
        {"big endian mark is narrow", big_endian_a, 0, 100, false, big_endian_a, wuntouched},
        {"from the middle", "xxab", 2, 100, false, "ab", wuntouched},
        {"position past the end", "abcd", 10, 100, false, "", wuntouched},
        {"huge limit", "abcd", 0, 0xFFFFFFFFu, false, "abcd", wuntouched},
        {"empty", "", 0, 100, false, "", wuntouched},
    };
    // clang-format on
    for (const auto& c : cases) {
        test::MemoryStream in(c.bytes);
        in.seek(c.start);
        std::string narrow = untouched;
        std::wstring wide = wuntouched;
        EXPECT_EQ(os::read_text(in, &narrow, &wide, c.max_bytes), c.result) << c.name;
        EXPECT_EQ(narrow, c.narrow) << c.name;
        EXPECT_EQ(wide, c.wide) << c.name;
    }
}

TEST(ReadText, WideFormWidensNarrowText) {
    test::MemoryStream narrow("caf\xE9");
    EXPECT_EQ(os::read_text_wide(narrow, 100), L"caf\xE9");
    test::MemoryStream wide(std::string("\xFF\xFE\x16\x04", 4));
    EXPECT_EQ(os::read_text_wide(wide, 100), L"\x416");
}

}  // namespace
