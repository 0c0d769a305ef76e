#include "core/threads/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "core/base/shared_buffer.h"
#include "core/base/shared_ptr.h"
#include "core/threads/critical_section.h"
#include "core/threads/event.h"
#include "tests/support/log_switch.h"
#include "tests/support/temp_device.h"
#include "tests/support/wait.h"

namespace {

// Runs until asked to stop, waiting on an event between rounds.
class Worker : public Thread {
  public:
    Event wake{false};
    std::atomic<int> rounds{0};
    ~Worker() override {
        request_stop();
        wake.set();
        wait();
    }

  protected:
    void run() override {
        while (!stop_requested()) {
            ++rounds;
            wake.wait();
        }
    }
};

class Once : public Thread {
  public:
    std::atomic<int> runs{0};

  protected:
    void run() override { ++runs; }
};

TEST(Thread, StartTwiceWhileRunningIsRefused) {
    Worker w;
    ASSERT_TRUE(w.start());
    EXPECT_FALSE(w.start());
    w.request_stop();
    w.wake.set();
    w.wait();
    EXPECT_FALSE(w.is_running());
    w.wait();  // a second wait finds nothing to do
    EXPECT_TRUE(w.start());
}

TEST(Thread, EndedOnItsOwnCanBeStartedAgainWithoutWait) {
    Once t;
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(test::eventually([&] { return !t.is_running(); }));
    ASSERT_TRUE(t.start());
    t.wait();
    EXPECT_EQ(t.runs.load(), 2);
}

TEST(Thread, StopFlagClearedByStart) {
    Once t;
    t.request_stop();
    EXPECT_TRUE(t.stop_requested());
    ASSERT_TRUE(t.start());
    EXPECT_FALSE(t.stop_requested());
    t.wait();
}

// Its run() touches only what outlives it, so that it may go on after the
// object has been destroyed.
std::atomic<bool> lingering_started{false}, lingering_release{false}, lingering_returned{false};
class Lingering : public Thread {
  protected:
    void run() override {
        lingering_started = true;
        while (!lingering_release) os::sleep(0.001);
        lingering_returned = true;
    }
};

TEST(Thread, DestroyedWhileRunningIsDetachedAndLogged) {
    test::TempDevice device;
    test::LogSwitch log(device);
    log.set(1);
    auto* thread = new Lingering;
    ASSERT_TRUE(thread->start());
    const bool started = test::eventually([] { return lingering_started.load(); });
    delete thread;  // the process goes on
    EXPECT_TRUE(started);
    EXPECT_NE(log.text().find(L"Thread::~Thread destroyed while running; detached"),
              std::wstring::npos);
    lingering_release = true;
    EXPECT_TRUE(test::eventually([] { return lingering_returned.load(); }));
    // Time for the thread to leave: whatever it still did with the deleted object
    // would be reported by AddressSanitizer.
    os::sleep(0.1);
}

// Parks itself once per item; the producer resumes it.
class Parker : public Thread {
  public:
    std::atomic<int> woken{0};
    int wanted = 0;

  protected:
    void run() override {
        for (int i = 0; i < wanted; ++i) {
            suspend();
            ++woken;
        }
    }
};

TEST(Thread, ResumeBeforeSuspendIsNotLost) {
    Parker p;
    p.wanted = 1;
    p.resume();  // before the thread even exists
    ASSERT_TRUE(p.start());
    const bool ended = test::eventually([&] { return !p.is_running(); });
    if (!ended)
        p.resume();  // lets the thread end, so that the test fails instead of hanging
    p.wait();
    EXPECT_TRUE(ended) << "the resume given before the thread started was lost";
    EXPECT_EQ(p.woken.load(), 1);
}

TEST(Thread, EveryResumeWakesOneSuspend) {
    Parker p;
    p.wanted = 200;
    ASSERT_TRUE(p.start());
    int lost = 0;
    for (int i = 0; i < 200; ++i) {
        p.resume();
        if (!test::eventually([&] { return p.woken.load() > i; })) {
            ++lost;
            p.resume();  // in place of the lost one, so that the thread can end
        }
    }
    p.wait();
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(p.woken.load(), 200);
}

TEST(Thread, PriorityIsClampedAndBestEffort) {
    class Prioritised : public Thread {
      public:
        std::atomic<bool> lowest_ok{false};

      protected:
        void run() override {
            // Lowering is always allowed; raising may be refused without privileges.
            lowest_ok = set_priority(-7);
            (void)set_priority(9);
        }
    } t;
    ASSERT_TRUE(t.start());
    t.wait();
    EXPECT_TRUE(t.lowest_ok.load());
}

TEST(Event, AutoResetLetsOneWaiterThroughPerSet) {
    Event e(false);
    e.set();
    EXPECT_TRUE(e.wait_for(0));
    EXPECT_FALSE(e.wait_for(0));  // cleared by the first wait
    e.set();
    e.reset();
    EXPECT_FALSE(e.wait_for(0));
}

TEST(Event, ManualResetStaysSetForEveryWaiter) {
    Event e(true);
    std::atomic<int> through{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            e.wait();
            ++through;
        });
    e.set();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(through.load(), 4);
    EXPECT_TRUE(e.wait_for(0));
    e.reset();
    EXPECT_FALSE(e.wait_for(0));
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
    CriticalSection section;
    long counter = 0;
    auto enter_again = [&] {
        Lock inner(section);  // the same thread enters again
        ++counter;
    };
    auto work = [&] {
        for (int i = 0; i < 10000; ++i) {
            Lock outer(section);
            enter_again();
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 20000);
}

// A section is destroyed by whoever owns it, after its last holder has left it:
// its destructor must not leave it once more (ThreadSanitizer reports an unlock
// of a section that nobody holds).
TEST(CriticalSection, DestroyedAfterItsLastHolderLeft) {
    for (int round = 0; round < 2; ++round) {
        auto section = std::make_unique<CriticalSection>();
        if (round == 1) {
            std::thread other([&] { Lock held(*section); });
            other.join();
        }
        { Lock held(*section); }
        // Nobody holds it now: another thread can take it at once.
        bool free = false;
        std::thread probe([&] {
            if (section->try_lock()) {
                free = true;
                section->unlock();
            }
        });
        probe.join();
        EXPECT_TRUE(free) << "round " << round;
        section.reset();
    }
}

TEST(SharedBuffer, ViewsCopiedAndWrittenOnSeveralThreads) {
    SharedBuffer original(1024);
    original.fill(7);
    std::vector<std::thread> threads;
    std::atomic<int> bad{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                SharedBuffer mine(original, 0, 1024);
                mine.data()[0] = static_cast<u8>(t);  // a private copy
                if (mine.bytes()[1] != 7)
                    ++bad;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(original.bytes()[0], 7);
    EXPECT_EQ(original.use_count(), 1);
}

std::atomic<int> object_deaths{0};
struct Object {
    virtual ~Object() { ++object_deaths; }
};

TEST(SharedPtr, HandlesCopiedAndDroppedOnSeveralThreads) {
    {
        SharedPtr<Object> shared(new Object);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([shared] {
                for (int i = 0; i < 1000; ++i) {
                    SharedPtr<Object> copy = shared;
                    copy.release();
                }
            });
        for (auto& t : threads) t.join();
        EXPECT_EQ(shared.use_count(), 1);
    }
    EXPECT_EQ(object_deaths.load(), 1);
}

TEST(Sleep, NegativeSleepsNothingAndFractionsOfAMillisecondAreCut) {
    // A negative time that were taken for a huge one would sleep for ever: the
    // sleeper runs on a thread of its own, so that the test fails instead.
    auto returned = std::make_shared<std::atomic<bool>>(false);
    std::thread([returned] {
        os::sleep(-5);
        *returned = true;
    }).detach();
    EXPECT_TRUE(test::eventually([&] { return returned->load(); }));
    // 1.5 ms sleeps the whole millisecond, at least.
    const auto start = std::chrono::steady_clock::now();
    os::sleep(0.0015);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1));
}

}  // namespace
