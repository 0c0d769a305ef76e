#include "platform/messages/message_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "tests/support/wait.h"

namespace {

using platform::Message;
using platform::WindowId;
using platform::WM_USER;

TEST(MessageQueueThreads, PostsFromAnotherThreadWakeABlockingGetInOrder) {
    WindowId w = platform::create_window(L"receiver", platform::default_window_procedure);
    ASSERT_NE(w, 0u);
    constexpr unsigned kCount = 200;
    std::thread sender([w] {
        for (unsigned i = 0; i < kCount; ++i) EXPECT_TRUE(platform::post_message(w, WM_USER, i, 0));
        EXPECT_TRUE(platform::post_message(w, WM_USER + 1, 0, 0));
    });
    std::vector<std::uintptr_t> got;
    Message m;
    // A lost wake-up ends the loop at the patience's end, short of the last message.
    while (platform::wait_message(&m, w, 0, 0, test::kPatienceMs) ==
               platform::WaitResult::message &&
           m.message == WM_USER)
        got.push_back(m.wparam);
    sender.join();
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_EQ(got.size(), kCount);
    for (unsigned i = 0; i < kCount; ++i) EXPECT_EQ(got[i], i);
    (void)platform::destroy_window(w);
}

TEST(MessageQueueThreads, MessagesPostedBeforeTheThreadWaitsAreKept) {
    std::promise<platform::ThreadId> id;
    std::promise<void> posted;
    std::vector<unsigned> received;
    std::thread worker([&] {
        id.set_value(platform::message_thread_id());
        posted.get_future().wait();
        Message m;
        while (platform::wait_message(&m, 0, 0, 0, test::kPatienceMs) ==
               platform::WaitResult::message) {
            received.push_back(m.message);
            if (m.message == WM_USER + 3)
                break;
        }
    });
    platform::ThreadId target = id.get_future().get();
    EXPECT_TRUE(platform::post_thread_message(target, WM_USER + 1, 0, 0));
    EXPECT_TRUE(platform::post_thread_message(target, WM_USER + 2, 0, 0));
    EXPECT_TRUE(platform::post_thread_message(target, WM_USER + 3, 0, 0));
    posted.set_value();
    worker.join();
    EXPECT_EQ(received, (std::vector<unsigned>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
}

TEST(MessageQueueThreads, AThreadsQueueAndWindowsEndWithIt) {
    platform::ThreadId thread_id = 0;
    WindowId window = 0;
    std::thread worker([&] {
        window = platform::create_window(L"short-lived", platform::default_window_procedure);
        thread_id = platform::message_thread_id();
    });
    worker.join();
    ASSERT_NE(window, 0u);
    EXPECT_FALSE(platform::is_window(window));
    EXPECT_FALSE(platform::post_message(window, WM_USER, 0, 0));
    EXPECT_FALSE(platform::post_thread_message(thread_id, WM_USER, 0, 0));
}

TEST(MessageQueueThreads, OnlyTheOwnerDestroysOrTimesAWindow) {
    WindowId w = platform::create_window(L"mine", platform::default_window_procedure);
    std::atomic<bool> destroyed{true}, timed{true};
    std::thread other([&] {
        destroyed = platform::destroy_window(w);
        timed = platform::set_timer(w, 1, 10);
    });
    other.join();
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(timed);
    EXPECT_EQ(platform::window_thread(w), platform::message_thread_id());
    EXPECT_TRUE(platform::destroy_window(w));
}

}  // namespace
