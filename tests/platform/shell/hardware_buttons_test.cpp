#include "platform/shell/hardware_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/device_fs.h"
#include "platform/registry/registry_store.h"
#include "tests/support/launch_log.h"
#include "tests/support/temp_device.h"

namespace {

using namespace platform;

const std::wstring kKeys = L"SOFTWARE\\Microsoft\\Shell\\Keys";

std::wstring text_of(const std::wstring& sub, const std::wstring& name) {
    RegistryValue v;
    std::wstring out = L"(missing)";
    if (RegistryStore::instance().get_value(RegistryRoot::local_machine, kKeys + L"\\" + sub, name,
                                            &v)) {
        EXPECT_TRUE(read_registry_text(v, &out));
    }
    return out;
}

void bind(const std::wstring& sub, const std::wstring& command) {
    ASSERT_TRUE(RegistryStore::instance().set_value(
        RegistryRoot::local_machine, kKeys + L"\\" + sub, L"", registry_string(command)));
}

TEST(HardwareButtons, ANewDeviceGetsThePocketPcButtonsAndKeepsWhatItHas) {
    test::TempDevice device;
    ASSERT_TRUE(make_default_buttons());
    std::vector<std::wstring> names;
    ASSERT_TRUE(RegistryStore::instance().subkeys(RegistryRoot::local_machine, kKeys, &names));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"40C1", L"40C2", L"40C3", L"40C4", L"40C5"}));
    EXPECT_EQ(text_of(L"40C1", L"Name"), L"Button 1");
    EXPECT_EQ(text_of(L"40C4", L"Name"), L"Button 4");
    EXPECT_EQ(text_of(L"40C5", L"Name"), L"Record");
    EXPECT_EQ(text_of(L"40C1", L""), L"\\Windows\\calendar.exe");
    // A later start keeps the bindings as the user left them.
    bind(L"40C1", L"\"\\Program Files\\Vellomir\\Vellomir.exe\" record");
    ASSERT_TRUE(
        RegistryStore::instance().delete_key(RegistryRoot::local_machine, kKeys + L"\\40C2"));
    ASSERT_TRUE(make_default_buttons());
    EXPECT_EQ(text_of(L"40C1", L""), L"\"\\Program Files\\Vellomir\\Vellomir.exe\" record");
    EXPECT_EQ(text_of(L"40C2", L"Name"), L"(missing)");
}

TEST(HardwareButtons, APressStartsTheBoundCommandByArgumentVector) {
    test::TempDevice device;
    test::write_host_file(device.host("Program Files/Vellomir/Vellomir.exe"), "a program");
    std::string program;
    ASSERT_TRUE(host_path(L"\\Program Files\\Vellomir\\Vellomir.exe", &program));
    // clang-format off
    const struct Case {
        const char* name;
        const wchar_t* command;  // null: the button has none
        bool started;
        std::vector<std::string> argv;
    } cases[] = {
        {"our program", L"\"\\Program Files\\Vellomir\\Vellomir.exe\" record", true, {program, "record"}},
        {"words stay whole", L"\"\\Program Files\\Vellomir\\Vellomir.exe\" \"a; b\" $HOME", true, {program, "a; b", "$HOME"}},
        {"a program the device lacks", L"\\Windows\\calendar.exe", false, {}},
        {"an empty command", L"", false, {}},
        {"no key", nullptr, false, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys of the case before, if any.
        (void)RegistryStore::instance().delete_key(RegistryRoot::local_machine, kKeys);
        if (c.command)
            bind(L"40C3", c.command);
        test::LaunchLog log;
        EXPECT_EQ(press_button(VK_APP3), c.started);
        if (c.started)
            EXPECT_EQ(log.launches(), std::vector<std::vector<std::string>>{c.argv});
        else
            EXPECT_TRUE(log.launches().empty());
    }
}

}  // namespace
