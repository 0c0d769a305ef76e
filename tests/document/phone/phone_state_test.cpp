#include "document/phone/phone_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_phone.h"

namespace {

using platform::CallDirection;
using platform::CallState;
using platform::TelStep;

const wchar_t* const kPhone = L"HKEY_LOCAL_MACHINE\\System\\State\\Phone";

// Sets the value, or removes it when there is none.
void set_dword(const wchar_t* name, std::optional<u32> value) {
    if (value)
        ASSERT_TRUE(os::reg_set_dword(kPhone, name, *value));
    else
        ASSERT_TRUE(platform::RegistryStore::instance().delete_value(
            platform::RegistryRoot::local_machine, L"System\\State\\Phone", name));
}

void set_text(const wchar_t* name, const std::optional<std::wstring>& value) {
    if (value)
        ASSERT_TRUE(os::reg_set_string(kPhone, name, *value));
    else
        ASSERT_TRUE(platform::RegistryStore::instance().delete_value(
            platform::RegistryRoot::local_machine, L"System\\State\\Phone", name));
}

enum class Line { none, incoming, outgoing, data, fails };

TEST(PhoneState, TheRegistryAndTheTelephonyServiceMakeTheCall) {
    const u32 talking = phone::status_talking;
    struct Case {
        const char* what;
        std::optional<u32> count, status;
        std::optional<std::wstring> reg_number, reg_name;
        Line line;          // the telephony service's call: "+2 TEL" and "Tel Name"
        std::wstring name;  // what the strings held before
        std::wstring number;
        bool talking;
        int kind;
        std::wstring expected_name, expected_number;
    };
    const std::wstring keep = L"kept";
    // The registry's call, and the telephony service's as Line has it.
    const std::wstring reg = L"+1 REG", reg_name = L"Reg Name", tel = L"+2 TEL",
                       tel_name = L"Tel Name";
    const Line in = Line::incoming, out = Line::outgoing;
    // clang-format off
    const std::vector<Case> cases = {
        {"nothing in the registry", {}, {}, {}, {}, in, keep, keep, false, 0, keep, keep},
        {"a call that does not talk", 1, 0x00010000, reg, reg_name, in, keep, keep, false, 0, keep, keep},
        {"a call count of 0", 0, talking, reg, reg_name, in, keep, keep, false, 0, keep, keep},
        {"no call count", {}, talking, reg, reg_name, in, keep, keep, false, 0, keep, keep},
        {"no status", 1, {}, reg, reg_name, in, keep, keep, false, 0, keep, keep},
        {"both know it: the registry wins", 1, talking | 0x40000, reg, reg_name, in, L"", L"", true, 1, reg_name, reg},
        {"empty registry texts take the service's", 2, talking, L"", L"", out, L"", L"", true, 2, tel_name, tel},
        {"an empty registry name takes the service's", 1, talking, reg, L"", in, L"", L"", true, 1, tel_name, reg},
        {"missing registry texts keep what was there", 1, talking, {}, {}, in, L"Before", L"", true, 1, L"Before", tel},
        {"no call on the line", 1, talking, reg, reg_name, Line::none, L"", L"", true, 3, reg_name, reg},
        {"a data call on the line", 1, talking, L"", L"", Line::data, L"", L"", true, 3, L"", L""},
        {"the telephony service fails", 1, talking, reg, L"", Line::fails, L"", L"", true, 3, L"", reg},
    };
    // clang-format on
    for (const Case& c : cases) {
        test::TempDevice device;
        test::TestPhone<> phone;
        if (c.line != Line::none) {
            platform::SimulatedCall call;
            call.direction =
                c.line == Line::outgoing ? CallDirection::outgoing : CallDirection::incoming;
            call.state = CallState::talking;
            call.data = c.line == Line::data;
            call.number = L"+2 TEL";
            call.name = L"Tel Name";
            ASSERT_NE(phone.phone.add_call(call), 0u);
        }
        if (c.line == Line::fails)
            phone.telephony.fail(TelStep::line_initialize);
        // The registry as the case has it, over what the simulation published.
        set_dword(L"Active Call Count", c.count);
        set_dword(L"Status", c.status);
        set_text(L"Caller Number", c.reg_number);
        set_text(L"Caller Name", c.reg_name);

        EXPECT_EQ(phone::is_call_talking(), c.talking) << c.what;
        std::wstring name = c.name, number = c.number;
        EXPECT_EQ(phone::get_call_info(name, number), c.kind) << c.what;
        EXPECT_EQ(name, c.expected_name) << c.what;
        EXPECT_EQ(number, c.expected_number) << c.what;
    }
}

TEST(PhoneState, TheSimulatedPhoneTellsItsCalls) {
    test::TempDevice device;
    test::TestPhone<> phone;
    std::wstring name, number;
    phone.phone.incoming(L"+44 20 7946 0000", L"Ruth");
    EXPECT_TRUE(phone::is_call_active());
    EXPECT_EQ(phone::get_call_info(name, number), 0);
    ASSERT_TRUE(phone.phone.answer());
    EXPECT_EQ(phone::get_call_info(name, number), 1);
    EXPECT_EQ(name, L"Ruth");
    EXPECT_EQ(number, L"+44 20 7946 0000");
    ASSERT_TRUE(phone.phone.hang_up());
    EXPECT_FALSE(phone::is_call_active());
}

TEST(PhoneState, SpeakerValue) {
    struct Case {
        std::optional<u32> value;
        bool on;
    };
    // clang-format off
    const std::vector<Case> cases = {{{}, false},
                                     {0u, false},
                                     {1u, true},
                                     {7u, true}};
    // clang-format on
    for (const Case& c : cases) {
        test::TempDevice device;
        if (c.value) {
            EXPECT_TRUE(os::reg_set_dword(L"HKEY_LOCAL_MACHINE\\System\\State\\Hardware",
                                          L"Speaker", *c.value));
        }
        EXPECT_EQ(is_speaker_on(), c.on) << (c.value ? *c.value : 99);
    }
}

}  // namespace
