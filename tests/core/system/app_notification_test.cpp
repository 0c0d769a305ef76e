#include "core/system/app_notification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/notifications/state_notifications.h"
#include "platform/registry/registry_store.h"
#include "platform/shell/module_table.h"
#include "tests/support/log_switch.h"
#include "tests/support/temp_device.h"

namespace {

using platform::NotifyCompare;
using platform::NotifyCondition;
using platform::NotifyResult;
using platform::RegistryRoot;

const std::wstring kCommand = L"\"\\Program Files\\Vellomir\\Vellomir.exe\" call";

// A shell library whose functions record their arguments and answer as told.
struct Recorded {
    int calls = 0;
    RegistryRoot root = RegistryRoot::classes_root;
    std::wstring key, value, name, command;
    std::uint32_t flags = 0;
    NotifyCondition condition;
};
Recorded recorded;
NotifyResult answer = platform::notify_ok;

NotifyResult fake_notify(RegistryRoot root, const std::wstring& key, const std::wstring& value,
                         const std::wstring& name, const std::wstring& command, std::uint32_t flags,
                         const NotifyCondition& condition) {
    recorded = {recorded.calls + 1, root, key, value, name, command, flags, condition};
    return answer;
}

NotifyResult fake_stop(const std::wstring& name) {
    ++recorded.calls;
    recorded.name = name;
    return answer;
}

class FakeShell {
  public:
    explicit FakeShell(bool with_functions = true) {
        recorded = Recorded();
        std::vector<platform::ModuleExport> exports;
        if (with_functions)
            exports = {
                {"RegistryNotifyApp", reinterpret_cast<platform::ModuleProc>(&fake_notify)},
                {"RegistryStopNotification", reinterpret_cast<platform::ModuleProc>(&fake_stop)}};
        platform::add_module(L"fakeshell.dll", exports);
        library_ = std::make_unique<DynamicLibrary>(L"fakeshell.dll");
    }
    ~FakeShell() { platform::remove_module(L"fakeshell.dll"); }
    const DynamicLibrary& library() const { return *library_; }

  private:
    std::unique_ptr<DynamicLibrary> library_;
};

TEST(AppNotification, RegistersTheTalkingBitOfThePhoneStatus) {
    FakeShell shell;
    answer = platform::notify_ok;
    EXPECT_TRUE(set_app_notification(shell.library(), call_notification_name, kCommand));
    EXPECT_EQ(recorded.calls, 1);
    EXPECT_EQ(recorded.root, RegistryRoot::local_machine);
    EXPECT_EQ(recorded.key, L"System\\State\\Phone");
    EXPECT_EQ(recorded.value, L"Status");
    EXPECT_EQ(recorded.name, L"Vellomir.Call");
    EXPECT_EQ(recorded.command, kCommand);
    EXPECT_EQ(recorded.flags, platform::notify_no_name_on_command_line);
    EXPECT_EQ(recorded.condition.compare, NotifyCompare::equal);
    EXPECT_EQ(recorded.condition.mask, 0x20000000u);
    EXPECT_EQ(recorded.condition.value, 0x20000000u);

    EXPECT_TRUE(stop_app_notification(shell.library(), call_notification_name));
    EXPECT_EQ(recorded.calls, 2);
    EXPECT_EQ(recorded.name, L"Vellomir.Call");
}

TEST(AppNotification, TheServiceResultDecides) {
    struct Case {
        NotifyResult result;
        bool set, stop;
    };
    const std::vector<Case> cases = {
        {platform::notify_ok, true, true},
        {platform::notify_already_registered, true, false},
        {platform::notify_not_registered, false, true},
        // A stop that failed leaves the notification on: no success.
        {platform::notify_failed, false, false},
        {platform::notify_invalid_argument, false, false},
    };
    FakeShell shell;
    for (const Case& c : cases) {
        answer = c.result;
        EXPECT_EQ(set_app_notification(shell.library(), L"n", kCommand), c.set) << c.result;
        EXPECT_EQ(stop_app_notification(shell.library(), L"n"), c.stop) << c.result;
    }
    answer = platform::notify_ok;
}

TEST(AppNotification, AMissingLibraryOrFunctionCallsNothing) {
    FakeShell without(false);
    const DynamicLibrary missing(L"\\Windows\\nosuchshell.dll");
    for (const DynamicLibrary* library : {&without.library(), &missing}) {
        EXPECT_FALSE(set_app_notification(*library, L"n", kCommand));
        EXPECT_FALSE(stop_app_notification(*library, L"n"));
    }
    EXPECT_EQ(recorded.calls, 0);
}

TEST(AppNotification, TheDeviceShellKeepsTheRegistration) {
    test::TempDevice device;
    test::LogSwitch log(device);
    log.set(1);
    auto& store = platform::RegistryStore::instance();
    const std::wstring key = L"System\\Notifications\\Vellomir.Call";

    EXPECT_TRUE(set_app_notification(call_notification_name, kCommand));
    EXPECT_TRUE(store.key_exists(RegistryRoot::local_machine, key));
    // A second registration, as at every start, is no failure.
    EXPECT_TRUE(set_app_notification(call_notification_name, kCommand));
    EXPECT_TRUE(stop_app_notification(call_notification_name));
    EXPECT_FALSE(store.key_exists(RegistryRoot::local_machine, key));
    EXPECT_TRUE(stop_app_notification(call_notification_name));

    std::wstring text = log.text();
    EXPECT_NE(text.find(L"set_app_notification Vellomir.Call " + kCommand +
                        L"\n"
                        L"set_app_notification fun good\n"
                        L"set_app_notification result=0\n"),
              std::wstring::npos)
        << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L"set_app_notification result=-2147023654\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"stop_app_notification Vellomir.Call\nstop_app_notification fun good\n"
                        L"stop_app_notification result=0\n"),
              std::wstring::npos);
}

}  // namespace
