#include "core/active/active_scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "core/active/application.h"
#include "platform/messages/message_queue.h"
#include "tests/support/wait.h"

namespace {

// Completed by other threads; records the thread its RunL ran on.
class Remote : public CActive {
  public:
    Remote() : CActive(0) {}
    ~Remote() override {
        if (worker.joinable())
            worker.join();
    }
    std::atomic<int> runs{0};
    platform::ThreadId ran_on = 0;
    std::thread worker;

    void RunL() override {
        ++runs;
        ran_on = platform::message_thread_id();
    }
    // The completion comes later, from another thread.
    void DoCancel() override {
        worker = std::thread([this] { notify(); });
    }
};

// Dispatches this thread's messages until done() holds; false when it still
// does not after the patience (a completion was lost).
template <class F>
bool run_until(F done) {
    const auto deadline = test::deadline_in();
    platform::Message m;
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || platform::wait_message(&m, 0, 0, 0, std::uint32_t(left.count())) !=
                                     platform::WaitResult::message)
            return done();
        platform::dispatch_message(m);
    }
    return true;
}

TEST(SchedulerThreads, NotifyFromAnotherThreadRunsRunLOnTheLoopsThread) {
    os::Application app(L"Test");
    constexpr int kObjects = 50;
    Remote objects[kObjects];
    for (Remote& r : objects) r.set_active();
    std::thread completer([&] {
        for (Remote& r : objects) r.notify();
    });
    EXPECT_TRUE(run_until([&] {
        int sum = 0;
        for (Remote& r : objects) sum += r.runs.load();
        return sum >= kObjects;
    }));
    completer.join();
    for (Remote& r : objects) {
        EXPECT_EQ(r.runs.load(), 1);
        EXPECT_EQ(r.ran_on, platform::message_thread_id());
    }
    EXPECT_EQ(app.scheduler().active_count(), 0);
}

TEST(SchedulerThreads, CancelWaitsForALateCompletionAndKeepsTheOthers) {
    os::Application app(L"Test");
    // The late completion needs a new thread to start; on a loaded machine that
    // can take longer than the few seconds after which a cancel gives up.
    app.scheduler().set_cancel_wait_limit(120000);
    Remote cancelled, other;
    cancelled.set_active();
    other.set_active();
    other.notify();  // its message is queued before the cancel waits
    cancelled.cancel();
    EXPECT_FALSE(cancelled.is_active());
    EXPECT_TRUE(run_until([&] { return other.runs.load() >= 1; }));
    EXPECT_EQ(other.runs.load(), 1);
    platform::pump_messages();
    EXPECT_EQ(cancelled.runs.load(), 0);
    EXPECT_EQ(app.scheduler().active_count(), 0);
}

}  // namespace
