#include "core/system/platform_facts.h"

#include <gtest/gtest.h>

#include "tests/support/temp_device.h"

namespace {

TEST(PlatformFacts, SystemLanguageByPrimaryIdentifier) {
    struct Case {
        std::string language;  // device.ini's language id
        std::wstring name, code;
    };
    const std::vector<Case> cases = {
        {"0x0409", L"ENGLISH", L"EN"},
        {"0x0809", L"ENGLISH", L"EN"},  // the sub-language does not matter
        {"0x0419", L"RUSSIAN", L"RU"},
        {"0x0426", L"LATVIAN", L""},
        {"0x0445", L"BENGALI", L""},
        {"1", L"ARABIC", L"AR"},
        {"97", L"NEPALI", L"NE"},
        {"0x0400", L"", L""},  // neutral
        {"23", L"", L""},      // an empty row
        {"98", L"", L""},      // beyond the table
        {"0x03FF", L"", L""},
    };
    for (const Case& c : cases) {
        test::TempDevice device;
        device.write_device_ini("[system]\nlanguage = " + c.language + "\n");
        std::wstring code = L"unchanged";
        EXPECT_EQ(os::get_system_language(&code), c.name) << c.language;
        EXPECT_EQ(code, c.code) << c.language;
        EXPECT_EQ(os::get_system_language(nullptr), c.name);
    }
}

TEST(PlatformFacts, TheLanguageTableNamesItsRows) {
    struct Case {
        unsigned id;
        bool named;
        std::wstring name, code;
    };
    const std::vector<Case> cases = {
        {0, false, L"", L""},
        {9, true, L"ENGLISH", L"EN"},
        {22, true, L"PORTUGUESE", L"PT"},
        {24, true, L"ROMANIAN", L"RO"},
        {40, false, L"", L""},
        {46, false, L"", L""},
        {47, true, L"MACEDONIAN", L"MK"},
        {53, false, L"", L""},
        {54, true, L"AFRIKAANS", L"AF"},
        {64, false, L"", L""},
        {66, false, L"", L""},
        {79, true, L"SANSKRIT", L"SA"},
        {80, false, L"", L""},
        {89, true, L"SINDHI", L"SD"},
        {95, false, L"", L""},
        {96, true, L"KASHMIRI", L"KS"},
        {1000, false, L"", L""},
    };
    int named = 0;
    for (unsigned id = 0; id < 98; ++id) named += os::language_of(id, nullptr, nullptr);
    EXPECT_EQ(named, 67);
    for (const Case& c : cases) {
        std::wstring name, code;
        EXPECT_EQ(os::language_of(c.id, &name, &code), c.named) << c.id;
        EXPECT_EQ(name, c.name) << c.id;
        EXPECT_EQ(code, c.code) << c.id;
    }
}

}  // namespace
