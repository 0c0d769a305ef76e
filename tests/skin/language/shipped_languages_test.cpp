// The language files and the keypad table that the program ships.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/text/utf16.h"
#include "platform/text/utf8.h"
#include "skin/language/dictionary.h"
#include "tests/support/media.h"
#include "tests/support/temp_device.h"

namespace {

std::string read_asset(const std::string& relative) {
    // The assets lie beside the test media: tests/media/../../assets.
    std::ifstream in(test::media_path("../../assets/" + relative), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The committed file as the program reads it.
Dictionary shipped(const std::string& name) {
    test::TempDevice device;
    test::write_host_file(device.host(name), read_asset("lang/" + name));
    Dictionary d;
    EXPECT_TRUE(d.parse_file(platform::from_utf8("\\" + name))) << name;
    return d;
}

std::set<std::wstring> keys_of(const Dictionary& d) {
    std::set<std::wstring> keys;
    for (const auto& entry : d.table()) keys.insert(entry.first);
    return keys;
}

TEST(ShippedLanguages, AreUtf16WithAMarkAndAgreeWithTheirSources) {
    const std::pair<const char*, const char*> files[] = {
        {"english.lng", "lang/src/english.txt"},
        {"german.lng", "lang/src/german.txt"},
        {"keyboard.txt", "lang/src/keyboard.txt"},
    };
    for (const auto& [file, source] : files) {
        const std::string bytes = read_asset(std::string("lang/") + file);
        ASSERT_GE(bytes.size(), 2u) << file;
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << file;
        EXPECT_EQ(bytes.size() % 2, 0u) << file;
        Dictionary from_source;
        from_source.parse_text(platform::from_utf8(read_asset(source)));
        EXPECT_FALSE(from_source.table().empty()) << source;
        EXPECT_EQ(shipped(file).table(), from_source.table())
            << file << " differs from " << source << ": run scripts/make-language-files.sh";
    }
}

TEST(ShippedLanguages, EveryLanguageHasTheKeysOfEnglish) {
    const Dictionary english = shipped("english.lng");
    const Dictionary german = shipped("german.lng");
    EXPECT_EQ(keys_of(german), keys_of(english));
    for (const wchar_t* key :
         {L"Language", L"Cancel", L"About", L"Help", L"Minimize", L"Exit", L"Menu", L"NoSkins"}) {
        EXPECT_NE(english.get(key, nullptr), nullptr) << "english lacks a key";
    }
    EXPECT_EQ(german.translate(L"Cancel"), L"Abbrechen");
}

// Every key the screens translate, and the texts of the shipped skins.
const wchar_t* const kScreenKeys[] = {
    // start-up, main screen and its dialogs
    L"NoSkins", L"Sorry_card_problem", L"Sorry_no_memory", L"Sorry_too_slow_device",
    L"Confirm_deleting", L"Confirm_deleting_this", L"Sorry_cannot_move_files",
    // the menus and their items
    L"MainMenu", L"File", L"Settings", L"Cancel", L"Delete", L"Delete_this", L"Move", L"Refresh",
    L"AutoRecord", L"Speaker", L"Format", L"Mp3Low", L"Mp3Middle", L"Mp3High", L"Boost",
    L"BoostOff", L"Boost1", L"Boost2", L"Boost3", L"QuickRecord", L"Language", L"About", L"Help",
    L"Minimize", L"Exit", L"Menu", L"Append", L"Send", L"Help_link",
    // the About view
    L"skin_ProgramName", L"Version", L"DORV_LOGO_URL",
    // texts the default and splash skins show
    L"Loading", L"Recording", L"Player", L"Rename", L"Rename_hint", L"VoiceLevel", L"Ok", L"Close",
    L"QuickRecord_hint", L"Visit_maker", L"keypad_2", L"keypad_3", L"keypad_4", L"keypad_5",
    L"keypad_6", L"keypad_7", L"keypad_8", L"keypad_9"};

TEST(ShippedLanguages, EveryLanguageTranslatesEveryKeyOfTheScreens) {
    for (const char* file : {"english.lng", "german.lng"}) {
        const Dictionary d = shipped(file);
        for (const wchar_t* key : kScreenKeys) {
            const std::wstring* value = d.get(key, nullptr);
            ASSERT_NE(value, nullptr) << file << " lacks " << platform::to_utf8(key);
            EXPECT_FALSE(value->empty()) << file << " " << platform::to_utf8(key);
        }
        EXPECT_NE(d.translate(L"Confirm_deleting").find(L"%count%"), std::wstring::npos) << file;
        // The help page of the language lies in assets/help, as the program opens it.
        const std::string page = platform::to_utf8(d.translate(L"Help_link"));
        EXPECT_FALSE(read_asset("help/" + page).empty())
            << file << " names a missing page " << page;
    }
}

TEST(ShippedLanguages, TheKeypadTableMapsEachDigitToItselfAndItsLetters) {
    const Dictionary keyboard = shipped("keyboard.txt");
    std::set<wchar_t> letters;
    for (wchar_t digit = L'2'; digit <= L'9'; ++digit) {
        const std::wstring* value = keyboard.get(std::wstring(1, digit), nullptr);
        ASSERT_NE(value, nullptr) << char(digit);
        ASSERT_FALSE(value->empty());
        EXPECT_EQ((*value)[0], digit);
        for (wchar_t c : value->substr(1)) EXPECT_TRUE(letters.insert(c).second) << "twice";
    }
    for (wchar_t c = L'a'; c <= L'z'; ++c) EXPECT_EQ(letters.count(c), 1u) << char(c);
    EXPECT_EQ(keyboard.table().size(), 8u);
}

}  // namespace
