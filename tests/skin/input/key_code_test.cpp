#include "skin/input/key_code.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/display/virtual_keys.h"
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
    using namespace platform;
    // clang-format off
    std::map<unsigned, int> table = {
        {VK_BACK,    KEY_BACKSPACE},
        {VK_ESCAPE,  KEY_BACKSPACE},  // the escape key arrives as Backspace
        {VK_TAB,     KEY_TAB},
        {VK_RETURN,  KEY_ENTER},
        {VK_SHIFT,   KEY_SHIFT},
        {VK_CONTROL, KEY_CTRL},
        {VK_MENU,    KEY_ALT},
        {VK_SPACE,   KEY_SPACE},
        {VK_PRIOR,   KEY_PAGE_UP},
        {VK_NEXT,    KEY_PAGE_DOWN},
        {VK_END,     KEY_END},
        {VK_HOME,    KEY_HOME},
        {VK_LEFT,    KEY_LEFT},
        {VK_UP,      KEY_UP},
        {VK_RIGHT,   KEY_RIGHT},
        {VK_DOWN,    KEY_DOWN},
        {VK_INSERT,  KEY_INSERT},
        {VK_DELETE,  KEY_DEL},
        {VK_APPS,    KEY_CONTEXT_MENU},
        {VK_F1,      KEY_SOFT_LEFT},
        {VK_F2,      KEY_SOFT_RIGHT},
        {VK_F3,      KEY_CALL_MAKE},
        {VK_F4,      KEY_CALL_END},
        {VK_F6,      KEY_VOLUME_UP},
        {VK_F7,      KEY_VOLUME_DOWN},
        {VK_F8,      KEY_STAR},
        {VK_F9,      KEY_HASH},
    };
    // clang-format on
    for (unsigned d = 0; d < 10; ++d) table['0' + d] = KEY_0 + int(d);
    for (unsigned l = 0; l < 26; ++l) table['A' + l] = KEY_A + int(l);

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
