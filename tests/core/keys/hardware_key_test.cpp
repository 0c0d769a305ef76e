#include "core/keys/hardware_key.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/registry/registry.h"
#include "tests/support/temp_device.h"

namespace {

const std::wstring kProgram = L"\\Program Files\\Vellomir\\Vellomir.exe";
const std::wstring kOurs = quick_record_command(kProgram);
const std::wstring kCalendar = L"\"\\Windows\\calendar.exe\"";

std::wstring key_of(const std::wstring& sub) {
    return std::wstring(hardware_keys_path) + L"\\" + sub;
}

void seed_key(const std::wstring& sub, const std::wstring& name, const std::wstring& command) {
    ASSERT_TRUE(os::reg_set_string(key_of(sub), L"Name", name));
    ASSERT_TRUE(os::reg_set_string(key_of(sub), L"", command));
}

std::wstring reg_text(const std::wstring& key, const std::wstring& name) {
    std::wstring out = L"(missing)";
    (void)os::reg_get_string(key, name, &out);
    return out;
}

// A smartphone's shortcut files in "\Windows", written as 8-bit text.
class SmartphoneKeys : public ::testing::Test {
  protected:
    void put(const std::string& file, const std::string& text) {
        test::write_host_file(device.host("Windows/" + file), text);
    }
    bool has(const std::string& file) const {
        return std::filesystem::exists(device.host("Windows/" + file));
    }
    test::TempDevice device;
};

TEST(HardwareKeyTest, PocketPcButtonsAreLoadedSortedAndMarkedWhenTheyRunTheProgram) {
    test::TempDevice device;
    seed_key(L"40C6", L"Button 3", kCalendar);
    seed_key(L"40C1", L"button 1", kOurs);
    seed_key(L"40C2", L"Button 2", L"");
    // Another program whose folder merely begins with ours.
    seed_key(L"40C4", L"Button 4", L"\"\\Program Files\\Vellomir Tools\\t.exe\" record");
    ASSERT_TRUE(os::reg_set_string(key_of(L"40C6"), L"ResetCmd", L"old"));

    std::vector<HardwareKey> keys = HardwareKey::enumerate_keys(false);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(HardwareKey::count_keys(false), 4);
    std::vector<std::wstring> names;
    for (const HardwareKey& k : keys) names.push_back(k.name());
    EXPECT_EQ(names,
              (std::vector<std::wstring>{L"button 1", L"Button 2", L"Button 3", L"Button 4"}));
    EXPECT_EQ(keys[0].key_path(), key_of(L"40C1"));
    EXPECT_EQ(keys[0].command(), kOurs);
    EXPECT_TRUE(keys[0].assigned());
    EXPECT_FALSE(keys[1].assigned());
    EXPECT_EQ(keys[2].command(), kCalendar);
    EXPECT_EQ(keys[2].reset_command(), L"old");
    EXPECT_FALSE(keys[2].assigned());
    EXPECT_FALSE(keys[3].assigned());
}

TEST(HardwareKeyTest, AssignThenResetGivesThePocketPcButtonItsCommandBack) {
    test::TempDevice device;
    seed_key(L"40C1", L"Button 1", kCalendar);
    HardwareKey key = HardwareKey::enumerate_keys(false).at(0);

    ASSERT_TRUE(key.assign(kOurs));
    EXPECT_EQ(reg_text(key.key_path(), L""), kOurs);
    EXPECT_EQ(reg_text(key.key_path(), L"ResetCmd"), kCalendar);
    EXPECT_EQ(key.command(), kOurs);
    EXPECT_EQ(key.reset_command(), kCalendar);
    EXPECT_TRUE(key.assigned());
    EXPECT_TRUE(HardwareKey::enumerate_keys(false).at(0).assigned());

    ASSERT_TRUE(key.reset());
    EXPECT_EQ(reg_text(key.key_path(), L""), kCalendar);
    EXPECT_EQ(reg_text(key.key_path(), L"ResetCmd"), kOurs);
    EXPECT_EQ(key.command(), kCalendar);
    EXPECT_EQ(key.reset_command(), L"");
    EXPECT_FALSE(key.assigned());
}

TEST_F(SmartphoneKeys, AFailedWriteLeavesTheRecordAsItWas) {
    struct Case {
        const char* what;
        HardwareKey key;
    };
    // clang-format off
    std::vector<Case> cases = {
        {"a registry key that cannot be written", HardwareKey(L"NO_ROOT\\Keys\\40C1")},
        {"a shortcut in a folder that is missing", HardwareKey(L"Hold Home", L"\\Windows\\Missing\\Long_HOME.lnk")},
        {"a smartphone button without a shortcut", HardwareKey(L"Hold Home", L"")},
    };
    // clang-format on
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.key.assign(kOurs));
        EXPECT_EQ(c.key.command(), L"");
        EXPECT_EQ(c.key.reset_command(), L"");
        EXPECT_FALSE(c.key.assigned());
    }
    // A reset that cannot write keeps the program's command in the record.
    put("Long_HOME.lnk", "8#home.exe");
    HardwareKey home = HardwareKey::enumerate_keys(true).at(0);
    ASSERT_TRUE(home.assign(kOurs));
    std::filesystem::remove(device.host("Windows/Long_HOME.lnk"));
    std::filesystem::create_directory(device.host("Windows/Long_HOME.lnk"));
    EXPECT_FALSE(home.reset());
    EXPECT_EQ(home.command(), kOurs);
    EXPECT_EQ(home.reset_command(), L"home.exe");
    EXPECT_TRUE(home.assigned());
}

TEST(HardwareKeyTest, ShortcutTexts) {
    struct Case {
        std::wstring text;
        bool has_hash;
        std::wstring command;
    };
    const Case cases[] = {
        {L"5#hello world", true, L"hello"},  // the prefix is smaller than the text
        {L"20#abc", true, L"abc"},           // larger: only what is there
        {L"abc", false, L""},                // no "#"
        {L"-3#abc", true, L""},              // negative
        {L"x#abc", true, L""},               // no number
        {L"99999999999999999999#ab", true, L"ab"},
        {L"3#a#b", true, L"a#b"},                 // the first "#" ends the prefix
        {L"2#\U0001F600x", true, L"\U0001F600"},  // the prefix counts UTF-16 units
        {L"1#\U0001F600", true, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        std::wstring command = L"unchanged";
        EXPECT_EQ(parse_shortcut_text(c.text, &command), c.has_hash);
        EXPECT_EQ(command, c.has_hash ? c.command : L"unchanged");
    }
}

TEST_F(SmartphoneKeys, TheListHasTheShortcutsThatExistInTheirOrderLoaded) {
    put("Long_VolUp.lnk", "10#volume.exe");
    put("Long_HOME.lnk",
        std::to_string(kOurs.size()) + "#" + std::string(kOurs.begin(), kOurs.end()));
    put("Long_CAMERA.lnk", "no prefix");
    put("Long_HOME.lnk.lnk", "3#abc");  // a doubled extension is nobody's button

    EXPECT_EQ(HardwareKey::count_keys(true), 3);
    std::vector<HardwareKey> keys = HardwareKey::enumerate_keys(true);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].name(), L"Hold Home");
    EXPECT_EQ(keys[0].shortcut_path(), L"\\Windows\\Long_HOME.lnk");
    EXPECT_EQ(keys[0].command(), kOurs);
    EXPECT_TRUE(keys[0].assigned());
    EXPECT_EQ(keys[1].name(), L"Hold Camera");
    EXPECT_EQ(keys[1].command(), L"");
    EXPECT_FALSE(keys[1].assigned());
    EXPECT_EQ(keys[2].name(), L"Hold Volume Up");
    EXPECT_EQ(keys[2].command(), L"volume.exe");
    // Counting and listing made no shortcut of the missing button.
    EXPECT_FALSE(has("Long_POC.lnk"));
    EXPECT_FALSE(has("Long_POC.lnk.lnk"));
}

TEST_F(SmartphoneKeys, ResetRestoresThePreviousShortcutOrDeletesAnUnknownOne) {
    put("Long_HOME.lnk", "8#home.exe");
    HardwareKey key = HardwareKey::enumerate_keys(true).at(0);
    // Every character survives the shortcut file, also beyond the 16-bit range.
    const std::wstring wide = kOurs + L" \u00C9\U0001F600";
    ASSERT_TRUE(key.assign(wide));
    HardwareKey reread = HardwareKey::enumerate_keys(true).at(0);
    EXPECT_EQ(reread.command(), wide);
    EXPECT_TRUE(reread.assigned());

    ASSERT_TRUE(key.reset());
    EXPECT_EQ(key.command(), L"home.exe");
    EXPECT_EQ(HardwareKey::enumerate_keys(true).at(0).command(), L"home.exe");

    // A record loaded afresh does not know what was bound before: the shortcut goes.
    ASSERT_TRUE(HardwareKey::enumerate_keys(true).at(0).assign(kOurs));
    HardwareKey fresh = HardwareKey::enumerate_keys(true).at(0);
    ASSERT_TRUE(fresh.reset());
    EXPECT_FALSE(has("Long_HOME.lnk"));
    EXPECT_EQ(fresh.command(), L"");
    EXPECT_FALSE(fresh.assigned());
}

TEST(HardwareKeyTest, SameProgram) {
    struct Case {
        std::wstring folder;
        std::wstring command;
        bool same;
    };
    const Case cases[] = {
        {L"", L"anything", true},
        {L"\\Program Files\\Vellomir", L"", false},
        {L"\\Program Files\\Vellomir", kOurs, true},
        {L"\"\\Program Files\\Vellomir", L"'\\program files\\vellomir\\v.exe", true},
        {L"\\Program Files\\Vellomir", L"\"\\Program Files\\VellomirX\\v.exe\"", false},
        {L"\\Program Files\\Vellomir", L"\"\"\\Program Files\\Vellomir\\v.exe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command.begin(), c.command.end()));
        EXPECT_EQ(HardwareKey::same_program(c.folder, c.command), c.same);
    }
}

}  // namespace
