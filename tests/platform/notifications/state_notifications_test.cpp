#include "platform/notifications/state_notifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/device_root.h"
#include "tests/support/launch_log.h"
#include "tests/support/temp_device.h"

namespace {

using platform::NotifyCompare;
using platform::NotifyCondition;
using platform::registry_dword;
using platform::RegistryRoot;

const RegistryRoot kMachine = RegistryRoot::local_machine;
const std::wstring kCommand = L"\"\\Program Files\\Vellomir\\Vellomir.exe\" call";
const NotifyCondition kTalking{NotifyCompare::equal, 0x20000000, 0x20000000};

std::vector<std::string> program(const test::TempDevice& device) {
    return {device.host("Program Files/Vellomir/Vellomir.exe")};
}

TEST(StateNotifications, StartsTheProgramWhenTheConditionBecomesTrue) {
    test::TempDevice device;
    test::LaunchLog launches;
    ASSERT_EQ(platform::registry_notify_app(kMachine, L"System\\State\\Phone", L"Status",
                                            L"Vellomir.Call", kCommand,
                                            platform::notify_no_name_on_command_line, kTalking),
              platform::notify_ok);
    struct Step {
        RegistryRoot root;
        const wchar_t* key;
        const wchar_t* name;
        std::uint32_t value;
        size_t launches;  // in all, after the step
    };
    const std::vector<Step> steps = {
        {kMachine, L"System\\State\\Phone", L"Status", 0x00010000, 0},  // rings
        {kMachine, L"System\\State\\Phone", L"Status", 0x20000000, 1},  // talks
        {kMachine, L"System\\State\\Phone", L"Status", 0x20040000, 1},  // still talks
        {kMachine, L"system\\state\\PHONE\\", L"STATUS", 0, 1},         // ends
        {kMachine, L"System\\State\\Phone", L"Other", 0x20000000, 1},
        {RegistryRoot::current_user, L"System\\State\\Phone", L"Status", 0x20000000, 1},
        {kMachine, L"\\System\\\\State\\Phone", L"status", 0x20000000, 2},  // talks again
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        int started = -1;
        ASSERT_TRUE(
            platform::set_state_value(s.root, s.key, s.name, registry_dword(s.value), &started));
        EXPECT_EQ(launches.launches().size(), s.launches) << "step " << i;
        EXPECT_EQ(started, i > 0 && s.launches > steps[i - 1].launches ? 1 : 0) << "step " << i;
    }
    std::vector<std::string> expected = program(device);
    expected.push_back("call");
    EXPECT_EQ(launches.launches()[0], expected);

    // Removed, it starts nothing.
    EXPECT_EQ(platform::registry_stop_notification(L"vellomir.call"), platform::notify_ok);
    EXPECT_TRUE(
        platform::set_state_value(kMachine, L"System\\State\\Phone", L"Status", registry_dword(0)));
    EXPECT_TRUE(platform::set_state_value(kMachine, L"System\\State\\Phone", L"Status",
                                          registry_dword(0x20000000)));
    EXPECT_EQ(launches.launches().size(), 2u);
}

TEST(StateNotifications, RegistrationResults) {
    test::TempDevice device;
    auto notify = [](const std::wstring& name, const std::wstring& key,
                     const std::wstring& command) {
        return platform::registry_notify_app(kMachine, key, L"Status", name, command, 0, kTalking);
    };
    const std::wstring key = L"System\\State\\Phone";
    EXPECT_EQ(notify(L"A", key, kCommand), platform::notify_ok);
    EXPECT_EQ(notify(L"a", key, L"other"), platform::notify_already_registered);
    EXPECT_EQ(notify(L"", key, kCommand), platform::notify_invalid_argument);
    EXPECT_EQ(notify(L"..\\Escape", key, kCommand), platform::notify_invalid_argument);
    EXPECT_EQ(notify(std::wstring(256, L'n'), key, kCommand), platform::notify_invalid_argument);
    EXPECT_EQ(notify(L"B", L"\\\\", kCommand), platform::notify_invalid_argument);
    EXPECT_EQ(notify(L"B", key, L"  "), platform::notify_invalid_argument);
    EXPECT_EQ(platform::registry_stop_notification(L"B"), platform::notify_not_registered);
    EXPECT_EQ(platform::registry_stop_notification(L"x\\y"), platform::notify_invalid_argument);
    EXPECT_EQ(platform::registry_stop_notification(L"A"), platform::notify_ok);
    EXPECT_EQ(platform::registry_stop_notification(L"A"), platform::notify_not_registered);
    EXPECT_EQ(notify(L"A", key, kCommand), platform::notify_ok);
}

TEST(StateNotifications, TheNameFollowsTheCommandUnlessToldOtherwise) {
    test::TempDevice device;
    test::LaunchLog launches;
    const NotifyCondition nonzero{NotifyCompare::not_equal, 0xFFFFFFFF, 0};
    // Quotes and blanks of the name and the command reach the program whole.
    ASSERT_EQ(platform::registry_notify_app(kMachine, L"K", L"V", L"My \"Note\"",
                                            kCommand + L" \"two words\" ;rm", 0, nonzero),
              platform::notify_ok);
    EXPECT_TRUE(platform::set_state_value(kMachine, L"K", L"V", registry_dword(5)));
    ASSERT_EQ(launches.launches().size(), 1u);
    std::vector<std::string> expected = program(device);
    expected.insert(expected.end(), {"call", "two words", ";rm", "My \"Note\""});
    EXPECT_EQ(launches.launches()[0], expected);
}

TEST(StateNotifications, Conditions) {
    struct Case {
        NotifyCompare compare;
        std::uint32_t mask, value;
        std::uint32_t input;
        bool holds;
    };
    const std::vector<Case> cases = {
        {NotifyCompare::equal, 0x20000000, 0x20000000, 0x20010000, true},
        {NotifyCompare::equal, 0x20000000, 0x20000000, 0x00010000, false},
        {NotifyCompare::not_equal, 0xFF, 0, 0x100, false},
        {NotifyCompare::greater, 0xFFFFFFFF, 2, 3, true},
        {NotifyCompare::greater, 0xFFFFFFFF, 2, 2, false},
        {NotifyCompare::greater_or_equal, 0xFFFFFFFF, 2, 2, true},
        {NotifyCompare::less, 0xFFFFFFFF, 2, 1, true},
        {NotifyCompare::less_or_equal, 0xFFFFFFFF, 2, 3, false},
    };
    for (const Case& c : cases) {
        platform::RegistryValue v = registry_dword(c.input);
        EXPECT_EQ(platform::condition_holds({c.compare, c.mask, c.value}, &v), c.holds)
            << static_cast<int>(c.compare) << " " << c.input;
    }
    // Only a number can hold a condition.
    platform::RegistryValue text = platform::registry_string(L"1");
    EXPECT_FALSE(platform::condition_holds({NotifyCompare::not_equal, 0xFFFFFFFF, 0}, &text));
    EXPECT_FALSE(platform::condition_holds({NotifyCompare::less, 0xFFFFFFFF, 9}, nullptr));
}

}  // namespace
