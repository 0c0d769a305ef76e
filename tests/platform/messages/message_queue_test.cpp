#include "platform/messages/message_queue.h"

#include <gtest/gtest.h>

#include "tests/support/test_clock.h"

#include <vector>

namespace {

using platform::Message;
using platform::WindowId;
using platform::WM_QUIT;
using platform::WM_TIMER;
using platform::WM_USER;

// Every test runs on the test program's main thread, so each starts from and
// leaves behind an empty queue: its windows are destroyed, a quit is taken.
class MessageQueue : public ::testing::Test {
  protected:
    void TearDown() override {
        for (WindowId w : windows_) (void)platform::destroy_window(w);
        Message m;
        while (platform::peek_message(&m, 0, 0, 0, true)) {
        }
    }

    WindowId make_window(std::vector<Message>* seen = nullptr) {
        WindowId w = platform::create_window(L"test", [seen](const Message& m) {
            if (seen)
                seen->push_back(m);
            return static_cast<std::intptr_t>(m.message);
        });
        windows_.push_back(w);
        return w;
    }

    static std::vector<unsigned> drain(WindowId window, unsigned first, unsigned last) {
        std::vector<unsigned> numbers;
        Message m;
        while (platform::peek_message(&m, window, first, last, true)) numbers.push_back(m.message);
        return numbers;
    }

    std::vector<WindowId> windows_;
};

TEST_F(MessageQueue, FiltersByWindowAndRangeAndKeepTheRestInOrder) {
    struct Case {
        const char* name;
        int window;  // index into the two windows, -1 for none
        unsigned first, last;
        std::vector<unsigned> taken;
        std::vector<unsigned> left;
    };
    const std::vector<Case> cases = {
        {"all", -1, 0, 0, {1, 2, 3, 4, 5}, {}},
        {"first window", 0, 0, 0, {1, 3}, {2, 4, 5}},
        {"second window", 1, 0, 0, {2, 4}, {1, 3, 5}},
        {"range", -1, 2, 3, {2, 3}, {1, 4, 5}},
        {"window and range", 0, 3, 10, {3}, {1, 2, 4, 5}},
        {"single number", -1, 5, 5, {5}, {1, 2, 3, 4}},
    };
    WindowId a = make_window();
    WindowId b = make_window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::post_message(a, 1, 0, 0));
        ASSERT_TRUE(platform::post_message(b, 2, 0, 0));
        ASSERT_TRUE(platform::post_message(a, 3, 0, 0));
        ASSERT_TRUE(platform::post_message(b, 4, 0, 0));
        ASSERT_TRUE(platform::post_thread_message(platform::message_thread_id(), 5, 0, 0));
        WindowId filter = c.window < 0 ? 0 : (c.window == 0 ? a : b);
        EXPECT_EQ(drain(filter, c.first, c.last), c.taken);
        EXPECT_EQ(drain(0, 0, 0), c.left);
    }
}

TEST_F(MessageQueue, PeekWithoutRemoveLeavesTheMessageAndCarriesItsParameters) {
    WindowId w = make_window();
    ASSERT_TRUE(platform::post_message(w, WM_USER + 5, 7, -9));
    Message m;
    ASSERT_TRUE(platform::peek_message(&m, 0, 0, 0, false));
    ASSERT_TRUE(platform::peek_message(&m, 0, 0, 0, true));
    EXPECT_EQ(m.window, w);
    EXPECT_EQ(m.message, WM_USER + 5);
    EXPECT_EQ(m.wparam, 7u);
    EXPECT_EQ(m.lparam, -9);
    EXPECT_FALSE(platform::peek_message(&m, 0, 0, 0, true));
}

TEST_F(MessageQueue, QuitComesAfterPostedMessagesAndPassesEveryFilter) {
    WindowId w = make_window();
    ASSERT_TRUE(platform::post_message(w, WM_USER, 0, 0));
    platform::post_quit_message(3);
    Message m;
    // A filter that the posted message does not pass still sees the quit.
    EXPECT_FALSE(platform::get_message(&m, w, WM_USER + 5, WM_USER + 5));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wparam, 3u);
    EXPECT_FALSE(platform::quit_pending());
    // The quit is taken once; the posted message is still there.
    ASSERT_TRUE(platform::get_message(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_USER);

    ASSERT_TRUE(platform::post_message(w, WM_USER + 1, 0, 0));
    platform::post_quit_message(0);
    ASSERT_TRUE(platform::get_message(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 1);
    EXPECT_FALSE(platform::get_message(&m, 0, 0, 0));
}

TEST_F(MessageQueue, DispatchCallsTheWindowsProcedureWithItsResult) {
    std::vector<Message> seen;
    WindowId w = make_window(&seen);
    ASSERT_TRUE(platform::post_message(w, WM_USER + 2, 1, 2));
    Message m;
    ASSERT_TRUE(platform::get_message(&m, 0, 0, 0));
    EXPECT_EQ(platform::dispatch_message(m), static_cast<std::intptr_t>(WM_USER + 2));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].wparam, 1u);
    // A thread message has no procedure.
    Message thread_message;
    thread_message.message = WM_USER;
    EXPECT_EQ(platform::dispatch_message(thread_message), 0);
}

TEST_F(MessageQueue, DestroyedWindowTakesItsMessagesAndRefusesNewOnes) {
    WindowId gone = make_window();
    WindowId kept = make_window();
    ASSERT_TRUE(platform::post_message(gone, 1, 0, 0));
    ASSERT_TRUE(platform::post_message(kept, 2, 0, 0));
    ASSERT_TRUE(platform::set_timer(gone, 1, 1));
    ASSERT_TRUE(platform::destroy_window(gone));
    EXPECT_FALSE(platform::is_window(gone));
    EXPECT_FALSE(platform::destroy_window(gone));
    EXPECT_FALSE(platform::post_message(gone, 3, 0, 0));
    EXPECT_FALSE(platform::kill_timer(gone, 1));
    Message m;
    // A get filtered on a window that is gone fails instead of waiting for ever.
    EXPECT_FALSE(platform::get_message(&m, gone, 0, 0));
    EXPECT_EQ(drain(0, 0, 0), std::vector<unsigned>{2});
}

TEST_F(MessageQueue, PumpDispatchesUntilIdleAndLeavesTheQuit) {
    std::vector<Message> seen;
    WindowId w = make_window();
    WindowId chain = platform::create_window(L"chain", [&](const Message& m) {
        seen.push_back(m);
        // Posting from a procedure: the pump runs that one too.
        if (m.message < WM_USER + 3) {
            EXPECT_TRUE(platform::post_message(m.window, m.message + 1, 0, 0));
        }
        return std::intptr_t{0};
    });
    windows_.push_back(chain);
    ASSERT_TRUE(platform::post_message(chain, WM_USER, 0, 0));
    ASSERT_TRUE(platform::post_message(w, WM_USER + 10, 0, 0));
    EXPECT_EQ(platform::pump_messages(), 5u);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.back().message, WM_USER + 3);

    platform::post_quit_message(0);
    ASSERT_TRUE(platform::post_message(w, WM_USER, 0, 0));
    EXPECT_EQ(platform::pump_messages(), 1u);
    EXPECT_TRUE(platform::quit_pending());
    Message m;
    EXPECT_FALSE(platform::get_message(&m, 0, 0, 0));
}

TEST_F(MessageQueue, TimersFireOncePerPeriodHoweverLateAndStopWhenKilled) {
    test::TestClock clock;
    clock.set_ticks(1000);
    std::vector<Message> seen;
    WindowId w = make_window(&seen);
    ASSERT_TRUE(platform::set_timer(w, 7, 100));
    clock.advance(99);
    EXPECT_EQ(platform::pump_messages(), 0u);
    clock.advance(1);
    EXPECT_EQ(platform::pump_messages(), 1u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, WM_TIMER);
    EXPECT_EQ(seen[0].wparam, 7u);
    EXPECT_EQ(seen[0].window, w);
    // Late by several periods: still one message, and the next period counts
    // from when it was taken.
    clock.advance(450);
    EXPECT_EQ(platform::pump_messages(), 1u);
    clock.advance(99);
    EXPECT_EQ(platform::pump_messages(), 0u);
    clock.advance(1);
    EXPECT_EQ(platform::pump_messages(), 1u);
    // Setting it again restarts its period.
    clock.advance(50);
    ASSERT_TRUE(platform::set_timer(w, 7, 100));
    clock.advance(60);
    EXPECT_EQ(platform::pump_messages(), 0u);
    EXPECT_TRUE(platform::kill_timer(w, 7));
    EXPECT_FALSE(platform::kill_timer(w, 7));
    clock.advance(1000);
    EXPECT_EQ(platform::pump_messages(), 0u);
}

TEST_F(MessageQueue, TimersComeAfterPostedMessagesAndAcrossTheTickWrap) {
    test::TestClock clock;
    clock.set_ticks(0xFFFFFFF0u);
    WindowId w = make_window();
    ASSERT_TRUE(platform::set_timer(w, 1, 0));   // at least 1 ms
    ASSERT_TRUE(platform::set_timer(w, 2, 32));  // due after the wrap
    EXPECT_EQ(drain(0, 0, 0), std::vector<unsigned>{});
    clock.advance(1);
    ASSERT_TRUE(platform::post_message(w, WM_USER, 0, 0));
    EXPECT_EQ(drain(0, 0, 0), (std::vector<unsigned>{WM_USER, WM_TIMER}));
    EXPECT_TRUE(platform::kill_timer(w, 1));
    clock.advance(30);
    EXPECT_EQ(drain(0, 0, 0), std::vector<unsigned>{});
    clock.advance(1);
    Message m;
    ASSERT_TRUE(platform::peek_message(&m, w, WM_TIMER, WM_TIMER, true));
    EXPECT_EQ(m.wparam, 2u);
    // A range that leaves WM_TIMER out does not see it.
    clock.advance(32);
    EXPECT_FALSE(platform::peek_message(&m, w, WM_USER, WM_USER, true));
}

TEST_F(MessageQueue, BoundedWaitEndsWithoutAMessage) {
    WindowId w = make_window();
    Message m;
    EXPECT_EQ(platform::wait_message(&m, w, WM_USER + 5, WM_USER + 5, 20),
              platform::WaitResult::timeout);
    ASSERT_TRUE(platform::post_message(w, WM_USER + 5, 0, 0));
    EXPECT_EQ(platform::wait_message(&m, w, WM_USER + 5, WM_USER + 5, 20),
              platform::WaitResult::message);
    platform::post_quit_message(0);
    EXPECT_EQ(platform::wait_message(&m, w, WM_USER + 5, WM_USER + 5, 20),
              platform::WaitResult::quit);
    EXPECT_EQ(platform::wait_message(&m, 0x7fffffff, 0, 0, 20), platform::WaitResult::failed);
}

TEST_F(MessageQueue, UnknownTargetsAreRefused) {
    EXPECT_FALSE(platform::post_message(0, WM_USER, 0, 0));
    EXPECT_FALSE(platform::post_thread_message(0, WM_USER, 0, 0));
    EXPECT_FALSE(platform::post_thread_message(0x7fffffff, WM_USER, 0, 0));
    EXPECT_EQ(platform::create_window(L"no procedure", nullptr), 0u);
    EXPECT_FALSE(platform::set_timer(0x7fffffff, 1, 10));
    EXPECT_EQ(platform::window_thread(0x7fffffff), 0u);
    EXPECT_FALSE(platform::kill_timer(0x7fffffff, 1));
}

}  // namespace
