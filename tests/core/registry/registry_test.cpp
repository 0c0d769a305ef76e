#include "core/registry/registry.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "tests/support/temp_device.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryStore;
using platform::RegistryValue;

const std::wstring kDorv = L"HKEY_CURRENT_USER\\Software\\DORV";

RegistryValue raw(u32 type, const std::string& data) {
    RegistryValue v;
    v.type = type;
    v.data = data;
    return v;
}

void put_raw(const std::wstring& sub_key, const std::wstring& name, const RegistryValue& v) {
    ASSERT_TRUE(RegistryStore::instance().set_value(RegistryRoot::current_user, sub_key, name, v));
}

TEST(RegistryTest, ReadsOfStoredValues) {
    test::TempDevice device;
    const std::wstring sub = L"Software\\DORV\\Cases";
    const std::wstring path = L"HKEY_CURRENT_USER\\" + sub;
    put_raw(sub, L"only_terminator", raw(os::reg_sz, std::string(2, '\0')));
    put_raw(sub, L"no_terminator", raw(os::reg_sz, std::string("a\0b\0", 4)));
    put_raw(sub, L"odd_bytes", raw(os::reg_sz, std::string("a\0b", 3)));
    put_raw(sub, L"inner_zero", raw(os::reg_sz, std::string("a\0\0\0b\0\0\0", 8)));
    put_raw(sub, L"one_byte_string", raw(os::reg_sz, "x"));
    put_raw(sub, L"empty_binary", raw(3, ""));
    put_raw(sub, L"one_byte_binary", raw(3, std::string(1, '\0')));
    put_raw(sub, L"empty_dword", raw(os::reg_dword, ""));
    put_raw(sub, L"short_dword", raw(os::reg_dword, std::string("\x02\x00", 2)));
    put_raw(sub, L"binary", raw(3, std::string("\x02\0\0\0", 4)));
    ASSERT_TRUE(os::reg_set_dword(path, L"two", 2));
    ASSERT_TRUE(os::reg_set_dword(path, L"zero", 0));
    ASSERT_TRUE(os::reg_set_string(path, L"text", L"Grüße 𝄞"));

    struct Case {
        const wchar_t* name;
        bool string_ok;
        std::wstring string;
        bool dword_ok;
        u32 dword;
    };
    const std::vector<Case> cases = {
        {L"missing", false, L"", false, 0},
        {L"only_terminator", true, L"", false, 0},
        {L"no_terminator", true, L"ab", false, 0},
        {L"odd_bytes", true, L"a", false, 0},
        {L"inner_zero", true, L"a", false, 0},
        {L"one_byte_string", true, L"", false, 0},
        // Values of another type are missing to a string read, however short.
        {L"empty_binary", false, L"", false, 0},
        {L"one_byte_binary", false, L"", false, 0},
        {L"empty_dword", false, L"", false, 0},
        {L"short_dword", false, L"", false, 0},
        {L"binary", false, L"", false, 0},
        {L"two", false, L"", true, 2},
        {L"zero", false, L"", true, 0},
        {L"text", true, L"Grüße 𝄞", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        std::wstring s = L"preset";
        EXPECT_EQ(os::reg_get_string(path, c.name, &s), c.string_ok);
        EXPECT_EQ(s, c.string_ok ? c.string : L"preset");
        u32 d = 77;
        EXPECT_EQ(os::reg_get_dword(path, c.name, &d), c.dword_ok);
        EXPECT_EQ(d, c.dword_ok ? c.dword : 77u);
        bool b = true;
        EXPECT_EQ(os::reg_get_bool(path, c.name, &b), c.dword_ok);
        EXPECT_EQ(b, c.dword_ok ? c.dword != 0 : true);
    }
    // Value names do not depend on case.
    u32 d = 0;
    EXPECT_TRUE(os::reg_get_dword(path, L"TWO", &d));
    EXPECT_EQ(d, 2u);
}

TEST(RegistryTest, StringsAreStoredWithTheirTerminator) {
    test::TempDevice device;
    ASSERT_TRUE(os::reg_set_string(kDorv, L"", L"ab"));
    ASSERT_TRUE(os::reg_set_string(kDorv, L"empty", L""));
    RegistryValue v;
    ASSERT_TRUE(RegistryStore::instance().get_value(RegistryRoot::current_user, L"Software\\DORV",
                                                    L"", &v));
    EXPECT_EQ(v.type, os::reg_sz);
    EXPECT_EQ(v.data, std::string("a\0b\0\0\0", 6));
    ASSERT_TRUE(RegistryStore::instance().get_value(RegistryRoot::current_user, L"Software\\DORV",
                                                    L"empty", &v));
    EXPECT_EQ(v.data, std::string(2, '\0'));
    std::wstring s = L"x";
    EXPECT_TRUE(os::reg_get_string(kDorv, L"empty", &s));
    EXPECT_EQ(s, L"");
    // A later write of another type replaces the value.
    ASSERT_TRUE(os::reg_set_dword(kDorv, L"", 5));
    EXPECT_FALSE(os::reg_get_string(kDorv, L"", &s));
}

TEST(RegistryTest, ReadingCreatesTheKeyAndEnumeratingDoesNot) {
    test::TempDevice device;
    RegistryStore& store = RegistryStore::instance();
    u32 log = 9;
    EXPECT_FALSE(os::reg_get_dword(kDorv, L"Log", &log));
    EXPECT_EQ(log, 9u);
    EXPECT_TRUE(store.key_exists(RegistryRoot::current_user, L"Software\\DORV"));

    EXPECT_TRUE(os::reg_subkeys(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shell\\Keys").empty());
    EXPECT_FALSE(store.key_exists(RegistryRoot::local_machine, L"SOFTWARE\\Microsoft"));
    EXPECT_FALSE(store.key_exists(RegistryRoot::local_machine, L"SOFTWARE"));
}

TEST(RegistryTest, SubkeysAreListedInAStableOrder) {
    test::TempDevice device;
    const std::wstring keys = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shell\\Keys";
    for (const wchar_t* name : {L"40C6", L"40C1", L"c5", L"Apps", L"40C2"})
        ASSERT_TRUE(os::reg_set_string(keys + L"\\" + name, L"Name", name));
    ASSERT_TRUE(os::reg_set_string(keys + L"\\40C1\\Deeper", L"", L"x"));
    const std::vector<std::wstring> expected = {L"40C1", L"40C2", L"40C6", L"Apps", L"c5"};
    EXPECT_EQ(os::reg_subkeys(keys), expected);
    // The same order from a store that reads the file afresh.
    RegistryStore other;
    std::vector<std::wstring> names;
    ASSERT_TRUE(
        other.subkeys(RegistryRoot::local_machine, L"software\\MICROSOFT\\shell\\keys", &names));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(os::reg_subkeys(keys + L"\\40C1"), std::vector<std::wstring>{L"Deeper"});
}

TEST(RegistryTest, PathsWithoutARootFail) {
    test::TempDevice device;
    const std::vector<std::wstring> paths = {
        L"HKEY_CURRENT_CONFIG\\Software\\DORV",
        L"hkey_current_user\\Software\\DORV",
        L"Software\\DORV",
        L"",
        L"HKEY_CURRENT_USER",
        L"HKEY_CURRENT_USER\\",
    };
    for (const std::wstring& path : paths) {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        std::wstring s = L"keep";
        u32 d = 3;
        bool b = false;
        EXPECT_FALSE(os::reg_set_string(path, L"v", L"x"));
        EXPECT_FALSE(os::reg_set_dword(path, L"v", 1));
        EXPECT_FALSE(os::reg_get_string(path, L"v", &s));
        EXPECT_FALSE(os::reg_get_dword(path, L"v", &d));
        EXPECT_FALSE(os::reg_get_bool(path, L"v", &b));
        EXPECT_TRUE(os::reg_subkeys(path).empty());
        EXPECT_EQ(s, L"keep");
        EXPECT_EQ(d, 3u);
        EXPECT_FALSE(b);
    }
    for (RegistryRoot root : {RegistryRoot::classes_root, RegistryRoot::local_machine,
                              RegistryRoot::users, RegistryRoot::current_user}) {
        std::vector<std::wstring> names;
        // A root may be refused: only the names count.
        (void)RegistryStore::instance().subkeys(root, L"", &names);
        EXPECT_TRUE(names.empty());
    }
}

TEST(RegistryTest, SplitRoot) {
    struct Case {
        std::wstring path;
        std::wstring sub_key;
        RegistryRoot root;
    };
    const std::vector<Case> cases = {
        {L"HKEY_CLASSES_ROOT\\a", L"a", RegistryRoot::classes_root},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\x", L"SOFTWARE\\x", RegistryRoot::local_machine},
        {L"HKEY_USERS\\b", L"b", RegistryRoot::users},
        {L"HKEY_CURRENT_USER\\Software\\DORV", L"Software\\DORV", RegistryRoot::current_user},
        {L"HKEY_CURRENT_CONFIG\\x", L"", RegistryRoot::users},
        {L"HKEY_USERS", L"", RegistryRoot::users},
    };
    for (const Case& c : cases) {
        RegistryRoot root = RegistryRoot::users;
        EXPECT_EQ(os::reg_split_root(c.path, &root), c.sub_key);
        EXPECT_EQ(root, c.root);
    }
}

TEST(RegistryTest, FlushKeepsWhatWasWritten) {
    test::TempDevice device;
    ASSERT_TRUE(os::reg_set_dword(kDorv, L"Log", 1));
    os::reg_flush();
    RegistryStore other;
    RegistryValue v;
    EXPECT_TRUE(other.get_value(RegistryRoot::current_user, L"Software\\DORV", L"Log", &v));
    EXPECT_EQ(v.data, std::string("\x01\0\0\0", 4));
}

}  // namespace
