#include "skin/input/key_code.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/support/capture_log.h"

namespace {

TEST(KeyCode, EveryNameRoundTripsAndNamesAreUnique) {
    std::set<std::wstring> seen;
    for (int code = 0; code < key_code_count; ++code) {
        const wchar_t* name = key_name(code);
        ASSERT_NE(name, nullptr) << code;
        EXPECT_TRUE(seen.insert(name).second) << code;
        KeyCode parsed = KEY_NONE;
        ASSERT_TRUE(parse_key_name(name, parsed)) << code;
        EXPECT_EQ(parsed, code);
    }
    EXPECT_EQ(seen.size(), 65u);
    EXPECT_EQ(key_name(-1), nullptr);
    EXPECT_EQ(key_name(key_code_count), nullptr);
    EXPECT_STREQ(key_name(KEY_A + 25), L"Z");
    EXPECT_STREQ(key_name(KEY_0 + 9), L"9");
    EXPECT_STREQ(key_name(KEY_SOFT_LEFT), L"SOFT_LEFT");
}

TEST(KeyCode, OnlyTheWholeExactNameParses) {
    for (const wchar_t* text : {L"backspace", L"BACKSPACE", L"Backspace ", L" Enter", L"", L"a",
                                L"soft_left", L"F1", L"10"}) {
        KeyCode out = KEY_TAB;
        EXPECT_FALSE(parse_key_name(text, out)) << std::wstring(text).size();
        EXPECT_EQ(out, KEY_TAB);
    }
}

TEST(KeyCode, VirtualKeysMapByTheTableAndEveryOtherIsNone) {
    std::map<unsigned, int> table = {
        {8, 11},   {27, 11},  {9, 18},   {13, 9},   {16, 1},   {17, 2},   {18, 3},
        {32, 10},  {33, 17},  {34, 16},  {35, 15},  {36, 14},  {37, 4},   {38, 6},
        {39, 5},   {40, 7},   {45, 13},  {46, 12},  {93, 19},  {112, 61}, {113, 62},
        {114, 58}, {115, 59}, {117, 63}, {118, 64}, {119, 56}, {120, 57},
    };
    for (unsigned d = 0; d < 10; ++d) table[48 + d] = 46 + int(d);
    for (unsigned l = 0; l < 26; ++l) table[65 + l] = 20 + int(l);

    std::set<int> produced;
    for (unsigned vk = 0; vk < 256; ++vk) {
        const auto found = table.find(vk);
        const int expected = found == table.end() ? 0 : found->second;
        EXPECT_EQ(key_code_from_vk(vk), expected) << "virtual key " << vk;
        produced.insert(key_code_from_vk(vk));
    }
    // Nothing arrives as Esc or SLIDE.
    EXPECT_EQ(produced.count(KEY_ESC), 0u);
    EXPECT_EQ(produced.count(KEY_SLIDE), 0u);
    EXPECT_EQ(key_code_from_vk(0x10000 + 'A'), KEY_NONE);
}

TEST(KeyCode, TheLogWritesTheNameOrNothing) {
    test::CaptureLogStream log;
    log << KEY_SOFT_RIGHT << "|" << KeyCode(99) << "|" << KeyCode(KEY_0 + 7);
    EXPECT_EQ(log.text, L"SOFT_RIGHT||7");
}

}  // namespace
