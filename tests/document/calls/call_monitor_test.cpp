#include "document/calls/call_monitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/active/application.h"
#include "document/phone/phone_state.h"
#include "platform/messages/message_queue.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_clock.h"
#include "tests/support/test_phone.h"

namespace {

struct Recorder : CallMonitorListener {
    void on_call_start(const std::wstring& name, const std::wstring& number, int kind) override {
        events.push_back(L"start " + name + L" " + number + L" " + std::to_wstring(kind));
    }
    void on_call_stop() override { events.push_back(L"stop"); }
    std::vector<std::wstring> events;
};

class CallMonitorTest : public ::testing::Test {
  protected:
    // Moves test time on by ms in steps of 10 ms, running the timers.
    void run_for(unsigned ms) {
        for (unsigned t = 0; t < ms; t += 10) {
            clock_.advance(10);
            platform::pump_messages();
        }
    }

    test::TempDevice device_;
    test::TestClock clock_;
    os::Application app_{L"Test"};
    test::TestPhone<> phone_;
    Recorder listener_;
};

TEST_F(CallMonitorTest, ACallTalkingAtTheStartIsReportedAtTheFirstTick) {
    phone_.phone.incoming(L"+49 30 1234", L"Anna");
    ASSERT_TRUE(phone_.phone.answer());
    CallMonitor monitor(&listener_);
    run_for(90);
    EXPECT_TRUE(listener_.events.empty());
    run_for(10);
    EXPECT_EQ(listener_.events, (std::vector<std::wstring>{L"start Anna +49 30 1234 1"}));
    run_for(500);  // still the same call: nothing more
    EXPECT_EQ(listener_.events.size(), 1u);
    EXPECT_TRUE(monitor.in_call());
}

TEST_F(CallMonitorTest, TheTalkingBitEndsAndStartsCalls) {
    CallMonitor monitor(&listener_);
    std::uint32_t id = phone_.phone.dial(L"555", L"Bob");
    run_for(300);  // dialled but not answered: no call yet
    EXPECT_TRUE(listener_.events.empty());
    ASSERT_TRUE(phone_.phone.answer());
    run_for(100);
    // On hold the call is still counted but no longer talks.
    ASSERT_TRUE(phone_.phone.set_state(id, platform::CallState::held));
    ASSERT_TRUE(phone::is_call_active());
    run_for(100);
    ASSERT_TRUE(phone_.phone.set_state(id, platform::CallState::talking));
    run_for(100);
    ASSERT_TRUE(phone_.phone.hang_up());
    run_for(100);
    EXPECT_EQ(listener_.events, (std::vector<std::wstring>{L"start Bob 555 2", L"stop",
                                                           L"start Bob 555 2", L"stop"}));
    EXPECT_FALSE(monitor.in_call());
}

TEST_F(CallMonitorTest, WithoutAListenerItKeepsWatchingSilently) {
    CallMonitor monitor(nullptr);
    phone_.phone.incoming(L"1", L"");
    EXPECT_TRUE(phone_.phone.answer());
    run_for(300);
    EXPECT_FALSE(monitor.in_call());  // nobody to tell: the state is not even taken
}

TEST_F(CallMonitorTest, DestroyedMonitorTellsNothingMore) {
    {
        CallMonitor monitor(&listener_);
        run_for(50);
    }
    phone_.phone.incoming(L"1", L"");
    EXPECT_TRUE(phone_.phone.answer());
    run_for(300);
    EXPECT_TRUE(listener_.events.empty());
}

}  // namespace
