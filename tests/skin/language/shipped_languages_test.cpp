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
