#include "platform/registry/registry_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry_store.h"
#include "tests/platform/registry/registry_values.h"
#include "tests/support/temp_device.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryStore;
using platform::RegistryValue;
using test::number;
using test::raw;
using test::text;

const RegistryRoot kUser = RegistryRoot::current_user;

// Files written before stay readable and are written again byte for byte: every
// form of the text, keys in the order of their folded names, empty keys, roots
// without values left out.
const char kStableFile[] =
    R"(; Vellomir registry. Each [key] line names a key by its full path; the lines
; after it are the key's values: "name"=value, or @=value for the default value.
; A value is "text" (a string), dword:0000002a (a 32-bit number in hex) or
; hex(N):aa,bb (raw bytes of type N). In texts and names in double quotes \\ is
; a backslash and \" a double quote; there and in key names \u{HEX} is any
; character. Lines starting with ; are comments.

[HKEY_CLASSES_ROOT\\u{75}{41}]

[HKEY_CLASSES_ROOT\\u{75}{41}\b\u{7F}]
"@"=""

[HKEY_LOCAL_MACHINE\SOFTWARE]

[HKEY_LOCAL_MACHINE\SOFTWARE\Empty]

[HKEY_USERS\alpha]
"a"=dword:00000004
"B"=dword:00000003

[HKEY_USERS\Zeta]

[HKEY_USERS\Zeta\beta]
"x"=dword:00000002

[HKEY_CURRENT_USER\Software]

[HKEY_CURRENT_USER\Software\DORV]
"Log"=dword:00000001

[HKEY_CURRENT_USER\Software\DORV\Vellomir]
@="default"
"binary"=hex(1234):00,ff,10
"Last"="Grüße 录音 𝄞"
"nothing"=hex(0):
"odd"=hex(1):61,00,62
"q\"\\"="a\u{A}b\u{1}\u{7F}\u{85}\u{2028}\u{FEFF}\"\\u{41}"
"Volume"=dword:ffffffff
)";

void write_stable_entries(RegistryStore& store) {
    const std::wstring vellomir = L"Software\\DORV\\Vellomir";
    ASSERT_TRUE(store.set_value(kUser, L"Software\\DORV", L"Log", number(1)));
    ASSERT_TRUE(store.set_value(kUser, vellomir, L"", text(L"default")));
    ASSERT_TRUE(store.set_value(kUser, vellomir, L"Last", text(L"Grüße 录音 𝄞")));
    ASSERT_TRUE(
        store.set_value(kUser, vellomir, L"q\"\\", text(L"a\nb\x01\x7f\x85\x2028\xFEFF\"\\u{41}")));
    ASSERT_TRUE(store.set_value(kUser, vellomir, L"Volume", number(0xFFFFFFFFu)));
    ASSERT_TRUE(store.set_value(kUser, vellomir, L"odd", raw(1, std::string("a\0b", 3))));
    ASSERT_TRUE(store.set_value(kUser, vellomir, L"nothing", raw(0, "")));
    ASSERT_TRUE(
        store.set_value(kUser, vellomir, L"binary", raw(0x1234, std::string("\0\xff\x10", 3))));
    ASSERT_TRUE(store.create_key(RegistryRoot::local_machine, L"SOFTWARE\\Empty"));
    ASSERT_TRUE(store.set_value(RegistryRoot::classes_root, L"u{41}\\b\x7f", L"@", text(L"")));
    ASSERT_TRUE(store.set_value(RegistryRoot::users, L"Zeta\\beta", L"x", number(2)));
    ASSERT_TRUE(store.set_value(RegistryRoot::users, L"alpha", L"B", number(3)));
    ASSERT_TRUE(store.set_value(RegistryRoot::users, L"alpha", L"a", number(4)));
}

TEST(RegistryTextTest, TheFormIsStable) {
    test::TempDevice device;
    RegistryStore store;
    write_stable_entries(store);
    EXPECT_EQ(test::read_host_file(RegistryStore::file_path()), kStableFile);

    platform::RegistryRoots roots;
    std::vector<std::string> problems;
    platform::parse_registry(kStableFile, &roots, &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(platform::format_registry(roots), kStableFile);
}

TEST(RegistryStoreTest, HandEditedFile) {
    test::TempDevice device;
    test::write_host_file(RegistryStore::file_path(),
                          "\xEF\xBB\xBF; written by hand\r\n"
                          "# another comment\r\n"
                          "\r\n"
                          "  [hkey_current_user\\Software\\DORV]  \r\n"
                          "\"Log\" = dword:1\r\n"
                          "@=\"d\\u{e9}j\\u{E0} \\\"vu\\\"\"\r\n"
                          "\"Raw\"=hex(3):00,FF,7f\n"
                          "\"Empty\"=hex(1):\n");
    RegistryStore store;
    EXPECT_TRUE(store.problems().empty());
    RegistryValue v;
    ASSERT_TRUE(store.get_value(kUser, L"Software\\DORV", L"Log", &v));
    EXPECT_EQ(v, number(1));
    ASSERT_TRUE(store.get_value(kUser, L"Software\\DORV", L"", &v));
    EXPECT_EQ(v, text(L"déjà \"vu\""));
    ASSERT_TRUE(store.get_value(kUser, L"Software\\DORV", L"Raw", &v));
    EXPECT_EQ(v, raw(3, std::string("\0\xff\x7f", 3)));
    ASSERT_TRUE(store.get_value(kUser, L"Software\\DORV", L"Empty", &v));
    EXPECT_EQ(v, raw(1, ""));
}

TEST(RegistryStoreTest, MalformedLinesAreReportedAndTheRestIsKept) {
    const std::vector<std::string> bad_lines = {
        "[HKEY_CURRENT_USER\\Software",
        "[HKEY_NOWHERE\\Software]",
        "[HKEY_CURRENT_USER\\Software\\\\Double]",
        "\"no equals\" dword:1",
        "\"unclosed=dword:1",
        "\"bad escape \\q\"=dword:1",
        "\"big\"=dword:123456789",
        "\"hex\"=hex(3):0,1",
        "\"hex\"=hex(3):00,",
        "\"text\"=\"a\" trailing",
        "\"kind\"=float:1.5",
        "\"escape\"=\"\\u{110000}\"",
        "name=dword:1",
        "\xC3\x28",
    };
    for (size_t i = 0; i < bad_lines.size(); ++i) {
        SCOPED_TRACE(bad_lines[i]);
        test::TempDevice device;
        const std::string file =
            "[HKEY_CURRENT_USER\\Software\\DORV]\n"
            "\"Before\"=dword:1\n" +
            bad_lines[i] +
            "\n"
            "[HKEY_CURRENT_USER\\Software\\DORV]\n"
            "\"After\"=\"kept\"\n";
        test::write_host_file(RegistryStore::file_path(), file);
        RegistryStore store;
        std::vector<std::string> problems = store.problems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].rfind("registry.txt line 3: ", 0), 0u) << problems[0];
        RegistryValue v;
        EXPECT_TRUE(store.get_value(kUser, L"Software\\DORV", L"Before", &v));
        EXPECT_TRUE(store.get_value(kUser, L"Software\\DORV", L"After", &v));
        // The first rewrite keeps the file as it was beside the new one.
        ASSERT_TRUE(store.set_value(kUser, L"Software\\DORV", L"New", number(5)));
        EXPECT_EQ(test::read_host_file(RegistryStore::file_path() + ".bad"), file);
        EXPECT_TRUE(store.problems().empty());
        EXPECT_TRUE(store.get_value(kUser, L"Software\\DORV", L"After", &v));
    }
}

TEST(RegistryStoreTest, ValuesOutsideAKeyAndRepeatedValuesAreReported) {
    test::TempDevice device;
    test::write_host_file(RegistryStore::file_path(),
                          "\"Orphan\"=dword:1\n"
                          "[HKEY_USERS\\a]\n"
                          "\"v\"=dword:1\n"
                          "\"V\"=dword:2\n");
    RegistryStore store;
    std::vector<std::string> problems = store.problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].rfind("registry.txt line 1: ", 0), 0u);
    EXPECT_EQ(problems[1].rfind("registry.txt line 4: ", 0), 0u);
    RegistryValue v;
    ASSERT_TRUE(store.get_value(RegistryRoot::users, L"a", L"v", &v));
    EXPECT_EQ(v, number(2));
}

}  // namespace
