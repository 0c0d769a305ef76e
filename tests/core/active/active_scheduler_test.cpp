#include "core/active/active_scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/active/application.h"
#include "core/active/timer.h"
#include "platform/messages/message_queue.h"

namespace {

// Completes its request inside DoCancel, or never when asked to hang.
class Probe : public CActive {
  public:
    explicit Probe(bool completes_on_cancel = true) : CActive(0), completes_(completes_on_cancel) {}
    int runs = 0;
    void RunL() override { ++runs; }
    void DoCancel() override {
        if (completes_)
            notify();
    }

  private:
    bool completes_;
};

class SchedulerTest : public ::testing::Test {
  protected:
    os::Application app_{L"Test"};
};

TEST_F(SchedulerTest, OneMessageRunsEveryCompletionInNotifyOrder) {
    std::vector<int> order;
    struct Step : CActive {
        std::vector<int>* order;
        int tag;
        Step* chained = nullptr;
        Step(std::vector<int>* o, int t) : CActive(0), order(o), tag(t) {}
        void RunL() override {
            order->push_back(tag);
            // A completion queued by a RunL runs in the same pass.
            if (chained)
                chained->notify();
        }
        void DoCancel() override { notify(); }
    } a(&order, 1), b(&order, 2), c(&order, 3);
    a.chained = &c;
    a.set_active();
    b.set_active();
    c.set_active();
    b.notify();
    a.notify();
    EXPECT_EQ(app_.scheduler().active_count(), 3);
    platform::Message m;
    ASSERT_TRUE(platform::peek_message(&m, 0, 0, 0, true));
    EXPECT_EQ(m.message, platform::WM_USER + 5);
    platform::dispatch_message(m);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(app_.scheduler().active_count(), 0);
    // The message of the second notify finds nothing left to do.
    EXPECT_EQ(platform::pump_messages(), 2u);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(SchedulerTest, CancelSkipsRunLAndKeepsOtherCompletions) {
    Probe cancelled, other;
    cancelled.set_active();
    other.set_active();
    other.notify();
    cancelled.cancel();
    EXPECT_FALSE(cancelled.is_active());
    platform::pump_messages();
    EXPECT_EQ(cancelled.runs, 0);
    EXPECT_EQ(other.runs, 1);
    cancelled.cancel();  // not active: nothing
}

TEST_F(SchedulerTest, CancelThatNeverCompletesGivesUpAfterItsLimit) {
    Probe hanging(false);
    app_.scheduler().set_cancel_wait_limit(30);
    hanging.set_active();
    hanging.cancel();
    EXPECT_TRUE(hanging.is_active());
    // The late completion still runs, so the object ends inactive.
    hanging.notify();
    platform::pump_messages();
    EXPECT_EQ(hanging.runs, 1);
}

TEST_F(SchedulerTest, QuitEndsTheCancelWaitAndStaysForTheLoop) {
    Probe hanging(false);
    hanging.set_active();
    platform::post_quit_message(4);
    hanging.cancel();
    EXPECT_TRUE(hanging.is_active());
    platform::Message m;
    EXPECT_FALSE(platform::get_message(&m, 0, 0, 0));
    EXPECT_EQ(m.wparam, 4u);
    hanging.notify();
    platform::pump_messages();
}

TEST_F(SchedulerTest, HiddenWindowBelongsToTheCreatingThread) {
    EXPECT_EQ(app_.class_name(), L"TrevaskClass_Test");
    Probe p;
    p.set_active();
    p.notify();
    platform::Message m;
    ASSERT_TRUE(platform::peek_message(&m, 0, 0, 0, false));
    EXPECT_EQ(platform::window_thread(m.window), platform::message_thread_id());
    platform::pump_messages();
}

TEST(SchedulerDeathTest, MisuseEndsTheProcess) {
    struct Case {
        const char* name;
        std::function<void()> body;
        const char* pattern;
    };
    const auto set_active_twice = [] {
        os::Application app(L"T");
        Probe p;
        p.set_active();
        p.set_active();
    };
    const auto notify_inactive = [] {
        os::Application app(L"T");
        Probe p;
        p.notify();
    };
    const auto notify_twice = [] {
        os::Application app(L"T");
        Probe p;
        p.set_active();
        p.notify();
        p.notify();
        platform::pump_messages();
    };
    const auto destroy_active = [] {
        os::Application app(L"T");
        Probe p;
        p.set_active();
    };
    const auto end_with_active = [] {
        os::Application app(L"T");
        (new Probe)->set_active();
    };
    const auto second_application = [] {
        os::Application first(L"T");
        os::Application second(L"T");
    };
    const auto no_application = [] {
        Timer t(nullptr);
        t.start(1);
    };
    const char* const still_live =
        "Gluck: Some active objects still live while scheduler is terminating active_counter=1 @ ";
    // clang-format off
    const std::vector<Case> cases = {
        {"set_active twice", set_active_twice, "Gluck: Object [0-9]+ is already active @ CActiveScheduler::set_active\\(\\)"},
        {"notify while inactive", notify_inactive, "Gluck: Active object [0-9]+ is not active @ CActiveScheduler::notify\\(\\)"},
        {"notified twice", notify_twice, "Gluck: Active object [0-9]+ is not marked active @ CActiveScheduler::process_actives\\(\\)"},
        {"destroyed while active", destroy_active, "Gluck: Active object [0-9]+ is already active @ CActive::~CActive\\(\\)"},
        {"scheduler ends with active objects", end_with_active, still_live},
        {"second application", second_application, "Gluck: instance != 0 @ Application::Application"},
        {"no application", no_application, "Gluck: .* @ os::scheduler\\(\\)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.body(), c.pattern);
    }
}

TEST(Scheduler, ArmedTimerDestroyedBeforeTheApplicationIsNoMisuse) {
    os::Application app(L"T");
    {
        Timer t(nullptr);
        t.start(10);
        EXPECT_TRUE(t.is_active());
        EXPECT_EQ(app.scheduler().active_count(), 1);
    }
    // Its cancel took it out: the scheduler ends with no active object (a misuse
    // would end the process when the application goes).
    EXPECT_EQ(app.scheduler().active_count(), 0);
}

}  // namespace
