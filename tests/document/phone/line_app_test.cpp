#include "document/phone/line_app.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_device.h"
#include "tests/support/test_phone.h"

namespace {

using platform::CallDirection;
using platform::CallState;
using platform::SimulatedCall;
using platform::TelStep;

SimulatedCall call(CallDirection direction, CallState state, const std::wstring& number,
                   const std::wstring& name, bool data = false) {
    SimulatedCall c;
    c.direction = direction;
    c.state = state;
    c.number = number;
    c.name = name;
    c.data = data;
    return c;
}

struct Answer {
    int kind;
    std::wstring name, number;
};

Answer ask() {
    CallText name = {};
    CallText number = {};
    int kind = LineApp_GetCurrCallInfo(name, number);
    return {kind, name, number};
}

TEST(LineApp, TheConnectedFirstCallOfTheCellularLine) {
    const auto in = CallDirection::incoming;
    const auto out = CallDirection::outgoing;
    const auto talking = CallState::talking, ringing = CallState::ringing;
    const auto dialing = CallState::dialing, held = CallState::held;
    const Answer no_call = {0, L"", L""};
    struct Case {
        const char* what;
        std::vector<std::wstring> lines;
        std::vector<SimulatedCall> calls;
        Answer expected;
    };
    const std::vector<std::wstring> usual = {L"Data Line", L"Cellular Line"};
    // Names close to the cellular line's that are not it.
    const std::vector<std::wstring> near_names = {L"Data Line", L"Cellular Line 2",
                                                  L"cellular line"};
    const std::vector<SimulatedCall> held_then_talking = {call(in, held, L"1", L"First"),
                                                          call(in, talking, L"2", L"Second")};
    const std::vector<SimulatedCall> talking_then_ringing = {call(in, talking, L"1", L"First"),
                                                             call(in, ringing, L"2", L"B")};
    // clang-format off
    const std::vector<Case> cases = {
        {"no call", usual, {}, no_call},
        {"incoming talks", usual, {call(in, talking, L"+1 555 0100", L"Anna Berg")}, {1, L"Anna Berg", L"+1 555 0100"}},
        {"outgoing talks", usual, {call(out, talking, L"+49 30 1234", L"Office")}, {2, L"Office", L"+49 30 1234"}},
        {"incoming without a name", usual, {call(in, talking, L"0800", L"")}, {1, L"", L"0800"}},
        {"still ringing", usual, {call(in, ringing, L"1", L"A")}, no_call},
        {"still dialling", usual, {call(out, dialing, L"1", L"A")}, no_call},
        {"the first held, the second connected", usual, held_then_talking, no_call},
        {"the first connected, the second ringing", usual, talking_then_ringing, {1, L"First", L"1"}},
        {"a data call", usual, {call(in, talking, L"1", L"A", true)}, no_call},
        {"no cellular line", near_names, {call(in, talking, L"1", L"A")}, no_call},
        {"no line at all", {}, {call(in, talking, L"1", L"A")}, no_call},
        {"the cellular line first", {L"Cellular Line"}, {call(in, talking, L"7", L"B")}, {1, L"B", L"7"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        test::TempDevice device;
        test::TestPhone<> phone;
        phone.telephony.set_lines(c.lines);
        for (const SimulatedCall& s : c.calls) ASSERT_NE(phone.phone.add_call(s), 0u);
        Answer got = ask();
        EXPECT_EQ(got.kind, c.expected.kind) << c.what;
        EXPECT_EQ(got.name, c.expected.name) << c.what;
        EXPECT_EQ(got.number, c.expected.number) << c.what;
        // The line was closed and the session ended.
        EXPECT_EQ(phone.telephony.open_handles(), 0) << c.what;
    }
}

TEST(LineApp, AFailingStepGivesNoCall) {
    struct Case {
        const char* what;
        TelStep step;
        int device;
        int after;
        int expected;
    };
    const std::vector<Case> cases = {
        {"initialise", TelStep::line_initialize, -1, 0, 0},
        {"version of the cellular line", TelStep::line_negotiate, 1, 0, 0},
        {"version of another line only", TelStep::line_negotiate, 0, 0, 1},
        {"capabilities", TelStep::line_get_dev_caps, 1, 0, 0},
        {"the second capabilities question", TelStep::line_get_dev_caps, 1, 1, 0},
        {"capabilities of another line only", TelStep::line_get_dev_caps, 0, 0, 1},
        {"open", TelStep::line_open, 1, 0, 0},
        {"new calls", TelStep::line_get_new_calls, -1, 0, 0},
        {"the second new-calls question", TelStep::line_get_new_calls, -1, 1, 0},
        {"call status", TelStep::line_get_call_status, -1, 0, 0},
        {"call information", TelStep::line_get_call_info, -1, 0, 0},
        {"the second call-information question", TelStep::line_get_call_info, -1, 1, 0},
    };
    for (const Case& c : cases) {
        test::TempDevice device;
        test::TestPhone<> phone;
        phone.phone.add_call(call(CallDirection::incoming, CallState::talking, L"5", L"N"));
        phone.telephony.fail(c.step, c.device, c.after);
        EXPECT_EQ(ask().kind, c.expected) << c.what;
        EXPECT_EQ(phone.telephony.open_handles(), 0) << c.what;
    }
}

TEST(LineApp, ALongIdIsCutToTheBuffer) {
    test::TempDevice device;
    test::TestPhone<> phone;
    std::wstring number(600, L'7');
    std::wstring name(600, L'n');
    phone.phone.add_call(call(CallDirection::incoming, CallState::talking, number, name));
    // Under AddressSanitizer a copy beyond the 512 characters is a report.
    Answer got = ask();
    EXPECT_EQ(got.kind, 1);
    EXPECT_EQ(got.number, std::wstring(511, L'7'));
    EXPECT_EQ(got.name, std::wstring(511, L'n'));
}

// Hands out the simulation's call information and list after a change to them.
class Tampering : public platform::TelephonySimulation {
  public:
    std::function<void(platform::LineCallInfo*)> info;
    std::function<void(platform::LineCallList*)> list;

    platform::TelResult line_get_call_info(platform::CallHandle c,
                                           platform::LineCallInfo* block) override {
        platform::TelResult r = TelephonySimulation::line_get_call_info(c, block);
        if (info)
            info(block);
        return r;
    }
    platform::TelResult line_get_new_calls(platform::LineHandle line, std::uint32_t select,
                                           platform::LineCallList* block) override {
        platform::TelResult r = TelephonySimulation::line_get_new_calls(line, select, block);
        if (list)
            list(block);
        return r;
    }
};

TEST(LineApp, TextsOutsideTheReplyAreNotRead) {
    using Info = platform::LineCallInfo;
    struct Case {
        const char* what;
        std::function<void(Info*)> change;
        Answer expected;
    };
    const auto number_past_reply = [](Info* i) { i->caller_id.offset = i->reply.used_size; };
    const auto number_past_end = [](Info* i) {
        i->caller_id.size = i->reply.used_size - i->caller_id.offset + 4;
    };
    const auto wrapping = [](Info* i) {
        i->caller_id.offset = 0xFFFFFFF0u;
        i->caller_id.size = 0x20;
    };
    const auto huge_name = [](Info* i) { i->caller_id_name.size = 0xFFFFFFFFu; };
    const auto used_past_block = [](Info* i) {
        i->reply.used_size = 0xFFFFFFFFu;
        i->caller_id.size = 0x7FFFFFFF;
    };
    const auto no_zero = [](Info* i) { i->caller_id.size -= sizeof(wchar_t); };
    const auto odd_size = [](Info* i) { i->caller_id.size -= 3; };
    const auto no_needed_size = [](Info* i) { i->reply.needed_size = 0; };
    const auto needed_below_structure = [](Info* i) {
        i->reply.needed_size = sizeof(platform::TelReply);
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"as it comes", [](Info*) {}, {1, L"Anna", L"12345"}},
        {"the number beyond the bytes returned", number_past_reply, {1, L"Anna", L""}},
        {"the number running past the end", number_past_end, {1, L"Anna", L""}},
        {"offset and size that wrap round", wrapping, {1, L"Anna", L""}},
        {"a size larger than the whole block", huge_name, {1, L"", L"12345"}},
        {"used size beyond the block", used_past_block, {1, L"Anna", L""}},
        {"a text without its zero", no_zero, {1, L"Anna", L"12345"}},
        {"an odd size", odd_size, {1, L"Anna", L"12345"}},
        {"a needed size of 0", no_needed_size, {0, L"", L""}},
        {"a needed size below the structure", needed_below_structure, {0, L"", L""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        test::TempDevice device;
        test::TestPhone<Tampering> phone;
        phone.phone.add_call(call(CallDirection::incoming, CallState::talking, L"12345", L"Anna"));
        phone.telephony.info = [&](Info* i) {
            // Only the answer that carries the texts, except for the size the first names.
            if (i->reply.total_size >= i->reply.needed_size || c.expected.kind == 0)
                c.change(i);
        };
        Answer got = ask();
        EXPECT_EQ(got.kind, c.expected.kind) << c.what;
        EXPECT_EQ(got.name, c.expected.name) << c.what;
        EXPECT_EQ(got.number, c.expected.number) << c.what;
    }
}

TEST(LineApp, ACallListWithoutAHandleInsideIsNoCall) {
    using List = platform::LineCallList;
    const std::vector<std::function<void(List*)>> changes = {
        [](List* l) { l->call_count = 0; },
        [](List* l) { l->calls_size = 0; },
        [](List* l) { l->calls_offset = l->reply.used_size; },
        [](List* l) { l->calls_offset = 0xFFFFFFFEu; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        test::TempDevice device;
        test::TestPhone<Tampering> phone;
        phone.phone.add_call(call(CallDirection::incoming, CallState::talking, L"1", L"A"));
        phone.telephony.list = [&](List* l) {
            if (l->reply.total_size >= l->reply.needed_size)
                changes[i](l);
        };
        EXPECT_EQ(ask().kind, 0) << "change " << i;
    }
}

}  // namespace
