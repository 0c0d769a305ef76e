#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/keys/hardware_key.h"
#include "core/registry/registry.h"
#include "platform/notifications/state_notifications.h"
#include "platform/text/utf16.h"
#include "tests/support/run_on_device.h"
#include "tests/support/temp_device.h"

namespace {

namespace fs = std::filesystem;

const std::wstring kOurs = quick_record_command(L"\\Program Files\\Vellomir\\Vellomir.exe");
const std::wstring kNotifications = L"HKEY_LOCAL_MACHINE\\System\\Notifications";

std::wstring key_of(const std::wstring& sub) {
    return std::wstring(hardware_keys_path) + L"\\" + sub;
}

std::wstring command_of(const std::wstring& sub) {
    std::wstring out = L"(missing)";
    (void)os::reg_get_string(key_of(sub), L"", &out);
    return out;
}

bool notification_registered() {
    std::vector<std::wstring> names = os::reg_subkeys(kNotifications);
    return std::find(names.begin(), names.end(), L"Vellomir.Call") != names.end();
}

// The program installed on a fresh device, with the log switched on.
class Uninstall : public ::testing::Test {
  protected:
    Uninstall() {
        test::write_host_file(source + "/screens/vellomir", "program");
        EXPECT_TRUE(os::reg_set_dword(L"HKEY_CURRENT_USER\\Software\\DORV", L"Log", 1));
    }
    int run(const std::vector<std::string>& args) {
        std::vector<std::string> argv{VELLOMIR_INSTALL_PROGRAM, "--source", source};
        argv.insert(argv.end(), args.begin(), args.end());
        return test::run_on_device(device.root(), argv);
    }
    // The installer's log: the setup library logs under the installer's name.
    std::wstring log() const {
        std::string bytes = test::read_host_file(device.host("Temp/vellomir-install.exe.txt"));
        return bytes.size() < 2
                   ? std::wstring()
                   : platform::utf16le_to_wide(
                         reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2, bytes.size() - 2);
    }

    test::TempDevice device;
    std::string source = device.host("build-program");
};

TEST_F(Uninstall, TakesBackTheNotificationAndTheProgramsButtonsOnly) {
    ASSERT_EQ(run({}), 0);
    // Bound by the quick-record screen: the old command kept in "ResetCmd".
    EXPECT_TRUE(os::reg_set_string(key_of(L"40C1"), L"", kOurs));
    EXPECT_TRUE(os::reg_set_string(key_of(L"40C1"), L"ResetCmd", L"\"\\Windows\\calendar.exe\""));
    // Another program's, whose path merely holds the name, and one that names
    // the program in another case.
    const std::wstring other = L"\"\\Program Files\\Vellomir Tools\\Vellomir Tools.exe\" record";
    const std::wstring lower = L"\"\\program files\\vellomir\\vellomir.exe\" record";
    EXPECT_TRUE(os::reg_set_string(key_of(L"40C2"), L"", other));
    EXPECT_TRUE(os::reg_set_string(key_of(L"40C3"), L"", lower));
    // Automatic recording switched on by hand, with its notification.
    EXPECT_TRUE(
        os::reg_set_dword(L"HKEY_CURRENT_USER\\Software\\DORV\\Vellomir", L"AutoRecord", 1));
    platform::NotifyCondition talking{platform::NotifyCompare::equal, 0x20000000, 0x20000000};
    ASSERT_EQ(platform::registry_notify_app(platform::RegistryRoot::local_machine,
                                            L"System\\State\\Phone", L"Status", L"Vellomir.Call",
                                            L"\"\\Program Files\\Vellomir\\Vellomir.exe\" call",
                                            platform::notify_no_name_on_command_line, talking),
              platform::notify_ok);

    ASSERT_EQ(run({"--remove"}), 0);
    EXPECT_FALSE(notification_registered());
    EXPECT_EQ(command_of(L"40C1"), L"\"\\Windows\\calendar.exe\"");
    EXPECT_EQ(command_of(L"40C2"), other);
    EXPECT_EQ(command_of(L"40C3"), lower);
    EXPECT_FALSE(fs::exists(device.host("Program Files/Vellomir/Vellomir.exe")));
    std::wstring text = log();
    EXPECT_NE(text.find(L"Uninstall_Init \\Program Files\\Vellomir\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"stop_app_notification Vellomir.Call\n"), std::wstring::npos);
    // The settings stay for a later installation.
    u32 auto_record = 0;
    EXPECT_TRUE(os::reg_get_dword(L"HKEY_CURRENT_USER\\Software\\DORV\\Vellomir", L"AutoRecord",
                                  &auto_record));
}

TEST_F(Uninstall, GoesOnWithoutARegisteredNotification) {
    ASSERT_EQ(run({}), 0);
    ASSERT_EQ(run({"--remove"}), 0);
    EXPECT_NE(log().find(L"stop_app_notification result="), std::wstring::npos);
    EXPECT_FALSE(fs::exists(device.host("Program Files/Vellomir")));
}

TEST_F(Uninstall, DeletesTheSmartphonesShortcutThatRunsTheProgram) {
    device.write_device_ini("[system]\nplatform = smartphone\n");
    ASSERT_EQ(run({}), 0);
    test::write_host_file(
        device.host("Windows/Long_HOME.lnk"),
        std::to_string(kOurs.size()) + "#" + std::string(kOurs.begin(), kOurs.end()));
    test::write_host_file(device.host("Windows/Long_VolUp.lnk"), "10#volume.exe");

    ASSERT_EQ(run({"--remove"}), 0);
    EXPECT_FALSE(fs::exists(device.host("Windows/Long_HOME.lnk")));
    EXPECT_EQ(test::read_host_file(device.host("Windows/Long_VolUp.lnk")), "10#volume.exe");
    EXPECT_FALSE(fs::exists(device.host("Windows/Long_POC.lnk")));
}

}  // namespace
