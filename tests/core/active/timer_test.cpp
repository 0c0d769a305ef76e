#include "core/active/timer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/active/application.h"
#include "platform/messages/message_queue.h"
#include "tests/support/test_clock.h"

namespace {

struct Fire {
    std::string timer;
    u32 at;
    bool operator==(const Fire& o) const { return timer == o.timer && at == o.at; }
};

std::ostream& operator<<(std::ostream& out, const Fire& f) {
    return out << f.timer << "@" << f.at;
}

// Records which timer fired when; a timer named in periods is started again from
// on_timer with its period until its count runs out.
class Recorder : public TimerListener {
  public:
    std::vector<Fire> fired;
    std::map<Timer*, std::string> names;
    std::map<Timer*, std::pair<double, int>> periods;

    void on_timer(Timer& timer) override {
        fired.push_back({names[&timer], platform::tick_count()});
        auto it = periods.find(&timer);
        if (it != periods.end() && it->second.second-- > 0)
            timer.start(it->second.first);
    }
};

class TimerTest : public ::testing::Test {
  protected:
    static constexpr u32 kStart = 1000;

    TimerTest() { clock_.set_ticks(kStart); }

    Timer& make(const std::string& name) {
        timers_.push_back(std::make_unique<Timer>(&recorder_));
        recorder_.names[timers_.back().get()] = name;
        return *timers_.back();
    }
    // Moves the clock on in small steps, letting the loop run after each, as the
    // GUI thread's loop would.
    void run_for(u32 ms, u32 step = 1) {
        for (u32 done = 0; done < ms; done += step) {
            clock_.advance(step);
            platform::pump_messages();
        }
    }
    void TearDown() override { timers_.clear(); }

    test::TestClock clock_;
    os::Application app_{L"Test"};
    Recorder recorder_;
    std::vector<std::unique_ptr<Timer>> timers_;
};

TEST_F(TimerTest, RestartBeforeItFiresFiresOnceAtTheSecondDeadline) {
    Timer& t = make("t");
    t.start(0.5);
    run_for(300);
    t.start(0.5);
    run_for(2000, 10);
    EXPECT_EQ(recorder_.fired, (std::vector<Fire>{{"t", kStart + 800}}));
    EXPECT_EQ(app_.scheduler().active_count(), 0);
}

TEST_F(TimerTest, FiresFromTheLoopNeverInsideStart) {
    Timer& t = make("zero");
    t.start(0);
    EXPECT_TRUE(recorder_.fired.empty());
    EXPECT_TRUE(t.is_active());
    platform::pump_messages();
    EXPECT_EQ(recorder_.fired, (std::vector<Fire>{{"zero", kStart}}));
    // A millisecond rounds to one tick.
    t.start(0.0014);
    platform::pump_messages();
    run_for(1);
    EXPECT_EQ(recorder_.fired.back(), (Fire{"zero", kStart + 1}));
}

TEST_F(TimerTest, CancelledArmedOrDueTimersNeverFire) {
    Timer& armed = make("armed");
    Timer& due = make("due");
    Timer& idle = make("idle");
    armed.start(0.5);
    due.start(0);  // queued at once, not yet dispatched
    EXPECT_EQ(app_.scheduler().active_count(), 2);
    armed.cancel();
    EXPECT_EQ(app_.scheduler().active_count(), 1);
    due.cancel();
    EXPECT_EQ(app_.scheduler().active_count(), 0);
    idle.cancel();
    EXPECT_FALSE(idle.is_active());
    run_for(1000, 10);
    EXPECT_TRUE(recorder_.fired.empty());
    // A cancelled timer can be armed again.
    due.start(0.1);
    run_for(100);
    EXPECT_EQ(recorder_.fired, (std::vector<Fire>{{"due", kStart + 1100}}));
}

TEST_F(TimerTest, TimersDueInOnePassRunInArmingOrder) {
    make("late").start(0.3);
    make("early").start(0.1);
    make("middle").start(0.2);
    clock_.advance(300);
    platform::pump_messages();
    const u32 at = kStart + 300;
    EXPECT_EQ(recorder_.fired, (std::vector<Fire>{{"late", at}, {"early", at}, {"middle", at}}));
}

TEST_F(TimerTest, OneTimerDoesNotHoldBackAnother) {
    make("long").start(1.0);
    make("short").start(0.25);
    run_for(1500);
    EXPECT_EQ(recorder_.fired,
              (std::vector<Fire>{{"short", kStart + 250}, {"long", kStart + 1000}}));
}

TEST_F(TimerTest, PeriodMadeByRestartingFromOnTimer) {
    Timer& tick = make("tick");
    recorder_.periods[&tick] = {0.2, 2};
    tick.start(0.2);
    run_for(1000);
    EXPECT_EQ(recorder_.fired,
              (std::vector<Fire>{
                  {"tick", kStart + 200}, {"tick", kStart + 400}, {"tick", kStart + 600}}));
    EXPECT_FALSE(tick.is_active());
}

TEST_F(TimerTest, LongDelaysStillFire) {
    struct Case {
        double seconds;
        u32 ms;
    };
    // 10,000 s is where an in-band "no timer" mark of 10,000,000 ms would begin.
    // clang-format off
    for (const Case& c :
         std::vector<Case>{{9999.999, 9999999},
                           {10000, 10000000},
                           {86400, 86400000}}) {
        // clang-format on
        SCOPED_TRACE(c.seconds);
        recorder_.fired.clear();
        Timer& t = make("long");
        t.start(c.seconds);
        clock_.advance(c.ms - 1);
        platform::pump_messages();
        EXPECT_TRUE(recorder_.fired.empty());
        clock_.advance(1);
        platform::pump_messages();
        ASSERT_EQ(recorder_.fired.size(), 1u);
    }
}

TEST_F(TimerTest, FiresAcrossTheWrapOfTheTickCount) {
    clock_.set_ticks(0xFFFFFF00u);
    Timer& t = make("wrap");
    t.start(0.5);
    run_for(499);
    EXPECT_TRUE(recorder_.fired.empty());
    run_for(1);
    EXPECT_EQ(recorder_.fired, (std::vector<Fire>{{"wrap", 0xFFFFFF00u + 500}}));
}

TEST_F(TimerTest, DestroyingArmedAndQueuedTimersIsFine) {
    make("armed").start(1);
    make("queued").start(0);
    timers_.clear();
    EXPECT_EQ(app_.scheduler().active_count(), 0);
    run_for(2000, 100);
    EXPECT_TRUE(recorder_.fired.empty());
}

// A timer whose listener deletes another timer that is already queued.
TEST_F(TimerTest, ListenerMayDestroyAQueuedTimer) {
    struct Killer : TimerListener {
        std::unique_ptr<Timer> victim;
        int fired = 0;
        void on_timer(Timer&) override {
            ++fired;
            victim.reset();
        }
    } killer;
    Timer first(&killer);
    killer.victim = std::make_unique<Timer>(&killer);
    first.start(0);
    killer.victim->start(0);
    platform::pump_messages();
    EXPECT_EQ(killer.fired, 1);
    EXPECT_EQ(app_.scheduler().active_count(), 0);
}

}  // namespace
