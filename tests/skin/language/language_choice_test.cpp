#include "skin/language/language_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/registry/registry.h"
#include "tests/support/temp_device.h"

namespace {

const std::wstring kProduct = L"Vellomir";
const std::wstring kKey = L"HKEY_CURRENT_USER\\Software\\DORV\\Vellomir";

// A device whose program folder holds the given language files, each with one
// entry "Name=<its file name>", so that a test sees which one was loaded.
class Languages {
  public:
    explicit Languages(const std::vector<std::string>& files, const std::string& language_id = "") {
        if (!language_id.empty())
            device.write_device_ini("[system]\nlanguage = " + language_id + "\n");
        for (const std::string& f : files) add(f);
    }
    void add(const std::string& file) const {
        test::write_host_file(device.host("Program Files/Vellomir/" + file), "Name=" + file + "\n");
    }
    std::string program(const std::string& name) const {
        return device.host("Program Files/Vellomir/" + name);
    }

    test::TempDevice device;
};

std::wstring loaded(const Dictionary& d) {
    return d.translate(L"Name");
}

std::wstring stored_choice() {
    std::wstring value = L"<none>";
    (void)os::reg_get_string(kKey, L"Language", &value);
    return value;
}

TEST(LoadLanguage, TakesTheRegistryThenTheSystemLanguageThenEnglishThenAnyFile) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string language_id;  // device.ini; empty keeps English (0x0409)
        const wchar_t* registry;  // the stored choice; null for none
        const wchar_t* want;      // file loaded; null for none
    };
    // clang-format off
    const Case cases[] = {
        {"the stored choice first", {"english.lng", "german.lng"}, "0x0419", L"german", L"german.lng"},
        {"the system language next, found in any letter case", {"english.lng", "russian.lng"}, "0x0419", L"french", L"russian.lng"},
        {"upper-case file of the system language", {"english.lng", "RUSSIAN.LNG"}, "0x0419", nullptr, L"RUSSIAN.LNG"},
        {"english when the system language has no file", {"english.lng", "german.lng"}, "0x0419", nullptr, L"english.lng"},
        {"the first file of the walk when nothing else opens", {"beta.lng", "Alpha.lng"}, "0x0419", L"french", L"Alpha.lng"},
        {"a stored choice naming a path is not followed", {"x.lng", "english.lng"}, "", L"..\\Vellomir\\x", L"english.lng"},
        {"no language file at all", {"readme.txt"}, "", L"english", nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        Languages langs(c.files, c.language_id);
        if (c.registry) {
            EXPECT_TRUE(os::reg_set_string(kKey, L"Language", c.registry));
        }
        Dictionary d;
        d.parse_text(L"Name=before");
        const bool ok = load_language(d, kProduct);
        EXPECT_EQ(ok, c.want != nullptr) << c.name;
        EXPECT_EQ(loaded(d), c.want ? c.want : L"before") << c.name;
        if (!c.want) {
            EXPECT_EQ(d.path(), L"") << c.name << ": dict unchanged";
        }
    }
}

TEST(HasSeveralLanguages, CountsOnlyLanguageFilesOfTheProgramFolder) {
    struct Case {
        std::vector<std::string> files;
        bool want;
    };
    const Case cases[] = {
        {{}, false},
        {{"english.lng"}, false},
        {{"english.lng", "keyboard.txt", "help/german.lng"}, false},
        {{"english.lng", "German.LNG"}, true},
    };
    for (const Case& c : cases) {
        Languages langs(c.files);
        std::filesystem::create_directories(langs.program("folder.lng"));
        EXPECT_EQ(has_several_languages(), c.want) << c.files.size() << " files";
    }
}

TEST(LanguageMenu, ListsTheFilesSortedWithTheCurrentOneCheckedAndCancelLast) {
    Languages langs({"russian.lng", "german.lng", "English.lng"}, "0x0409");
    Dictionary d;
    ASSERT_TRUE(load_language(d, kProduct));  // the system language "ENGLISH"
    EXPECT_EQ(loaded(d), L"English.lng");

    std::vector<MenuItem> items{MenuItem(L"Before", L"")};
    EXPECT_FALSE(language_menu(d, kProduct, L"Language", items, L"MenuCancel"));

    struct Want {
        const wchar_t* name;
        const wchar_t* caption;
        bool checked;
        const wchar_t* style;
    };
    // Upper-case letters sort before lower-case ones.
    const Want want[] = {
        {L"Before", L"", false, L""},
        {L"Language#English", L"English", true, L""},
        {L"Language#german", L"german", false, L""},
        {L"Language#russian", L"russian", false, L""},
        {L"Cancel", L"", false, L"MenuCancel"},
    };
    ASSERT_EQ(items.size(), std::size(want));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].name, want[i].name) << i;
        EXPECT_EQ(items[i].caption, want[i].caption) << i;
        EXPECT_EQ(items[i].checked, want[i].checked) << i;
        EXPECT_EQ(items[i].style, want[i].style) << i;
        EXPECT_TRUE(items[i].enabled) << i;
        EXPECT_FALSE(items[i].separator) << i;
    }
    EXPECT_EQ(stored_choice(), L"<none>") << "showing the menu writes nothing";
}

TEST(LanguageMenu, PickingSwitchesAndStoresOnlyANewLanguage) {
    Languages langs({"english.lng", "german.lng"}, "0x0409");
    Dictionary d;
    ASSERT_TRUE(load_language(d, kProduct));
    ASSERT_EQ(loaded(d), L"english.lng");
    std::vector<MenuItem> items;

    struct Case {
        const char* name;
        const wchar_t* item;
        bool want;
        const wchar_t* loaded_after;
        const wchar_t* stored_after;
    };
    // clang-format off
    const Case cases[] = {
        {"the current language, named in another case", L"Language#English", false, L"english.lng", L"<none>"},
        {"a language without a file", L"Language#french", false, L"english.lng", L"<none>"},
        {"a name holding a path", L"Language#..\\Vellomir\\german", false, L"english.lng", L"<none>"},
        {"the prefix is case-sensitive", L"language#german", false, L"english.lng", L"<none>"},
        {"another item", L"Cancel", false, L"english.lng", L"<none>"},
        {"a new language", L"Language#german", true, L"german.lng", L"german"},
        {"the new language again", L"Language#german", false, L"german.lng", L"german"},
        {"back", L"Language#english", true, L"english.lng", L"english"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(language_menu(d, kProduct, c.item, items, L""), c.want) << c.name;
        EXPECT_EQ(loaded(d), c.loaded_after) << c.name;
        EXPECT_EQ(stored_choice(), c.stored_after) << c.name;
        EXPECT_TRUE(items.empty()) << c.name;
    }

    // The stored choice wins at the next start.
    Dictionary next;
    ASSERT_TRUE(load_language(next, kProduct));
    EXPECT_EQ(loaded(next), L"english.lng");
}

}  // namespace
