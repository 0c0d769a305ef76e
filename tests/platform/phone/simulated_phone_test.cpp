#include "platform/phone/simulated_phone.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_device.h"

namespace {

using platform::CallState;
using platform::RegistryRoot;
using platform::RegistryStore;
using platform::RegistryValue;

struct Published {
    std::uint32_t count = 99, status = 99;
    std::wstring number, name;
    bool operator==(const Published& o) const {
        return count == o.count && status == o.status && number == o.number && name == o.name;
    }
};

std::ostream& operator<<(std::ostream& out, const Published& p) {
    return out << p.count << " " << std::hex << p.status << std::dec << " \""
               << std::string(p.number.begin(), p.number.end()) << "\" \""
               << std::string(p.name.begin(), p.name.end()) << "\"";
}

Published published() {
    // Read as another process would.
    RegistryStore store;
    Published p;
    RegistryValue v;
    auto get = [&](const wchar_t* name) {
        v = RegistryValue();
        (void)store.get_value(RegistryRoot::local_machine, platform::phone_state_key, name, &v);
        return v;
    };
    (void)platform::read_registry_number(get(L"Active Call Count"), &p.count);
    (void)platform::read_registry_number(get(L"Status"), &p.status);
    (void)platform::read_registry_text(get(L"Caller Number"), &p.number);
    (void)platform::read_registry_text(get(L"Caller Name"), &p.name);
    return p;
}

TEST(SimulatedPhone, APersonsCallsPublishThePhoneState) {
    test::TempDevice device;
    platform::SimulatedPhone phone;
    const std::uint32_t talking = platform::phone_status_talking;
    const std::uint32_t ringing = platform::phone_status_incoming;
    const std::uint32_t held = platform::phone_status_on_hold;
    const std::uint32_t calling = platform::phone_status_calling;
    struct Step {
        const char* what;
        std::function<bool()> act;
        Published expected;
    };
    const auto anna_calls = [&] { return phone.incoming(L"+1 555", L"Anna") != 0; };
    const auto second_calls = [&] { return phone.incoming(L"0800", L"") != 0; };
    const auto dial = [&] { return phone.dial(L"112", L"Emergency") != 0; };
    const auto answer = [&] { return phone.answer(); };
    const auto hang_up = [&] { return phone.hang_up(); };
    const auto no_answer = [&] { return !phone.answer(); };
    const auto no_hang_up = [&] { return !phone.hang_up(); };
    const auto reset = [&] {
        phone.reset();
        return phone.calls().empty();
    };
    // clang-format off
    const std::vector<Step> steps = {
        {"a call comes in", anna_calls, {1, ringing, L"+1 555", L"Anna"}},
        {"answered", answer, {1, talking, L"+1 555", L"Anna"}},
        {"a second call comes in", second_calls, {2, talking | ringing, L"+1 555", L"Anna"}},
        {"the second answered", answer, {2, talking | held, L"0800", L""}},
        {"the second ends", hang_up, {1, held, L"+1 555", L"Anna"}},
        {"the first taken back", answer, {1, talking, L"+1 555", L"Anna"}},
        {"the first ends", hang_up, {0, 0, L"", L""}},
        {"nothing to end", no_hang_up, {0, 0, L"", L""}},
        {"nothing to answer", no_answer, {0, 0, L"", L""}},
        {"a call dialled", dial, {1, calling, L"112", L"Emergency"}},
        {"the far end answers", answer, {1, talking, L"112", L"Emergency"}},
        {"all end", reset, {0, 0, L"", L""}},
    };
    // clang-format on
    for (const Step& s : steps) {
        EXPECT_TRUE(s.act()) << s.what;
        EXPECT_EQ(published(), s.expected) << s.what;
    }
}

TEST(SimulatedPhone, CallsAreSharedAndKeepTheirIds) {
    test::TempDevice device;
    platform::SimulatedPhone phone;
    std::uint32_t first = phone.incoming(L"1", L"A");
    std::uint32_t second = phone.dial(L"2", L"");
    EXPECT_LT(first, second);
    RegistryStore other_process;
    platform::SimulatedPhone other(other_process);
    std::vector<platform::SimulatedCall> calls = other.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].id, first);
    EXPECT_EQ(calls[0].direction, platform::CallDirection::incoming);
    EXPECT_EQ(calls[1].direction, platform::CallDirection::outgoing);
    EXPECT_EQ(calls[1].state, CallState::dialing);
    ASSERT_TRUE(other.set_state(first, CallState::held));
    EXPECT_EQ(phone.calls()[0].state, CallState::held);
    EXPECT_FALSE(phone.set_state(12345, CallState::talking));
    EXPECT_TRUE(other.hang_up());
    // An id is never given twice.
    EXPECT_GT(phone.incoming(L"3", L""), second);
    EXPECT_EQ(phone.status_line().substr(0, 38), L"calls=2 status=0x00050000 speaker=off ");
}

}  // namespace
