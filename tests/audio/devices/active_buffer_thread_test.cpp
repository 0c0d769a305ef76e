#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <random>
#include <thread>
#include <vector>

#include "audio/devices/active_buffer.h"
#include "core/threads/event.h"
#include "platform/system/memory_status.h"
#include "platform/system/mutex.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/fake_wave.h"
#include "tests/support/wait.h"

namespace {

using Sink = test::SinkNode<AudioChunk>;

// A chunk whose first four bytes hold its number.
AudioChunk numbered(u32 number, u32 size = 64) {
    SharedBuffer data(size);
    data.fill(0);
    u8* p = data.data();
    for (int i = 0; i < 4; ++i) p[i] = u8(number >> (8 * i));
    return AudioChunk(data, AudioFormat{1, 16, 22050});
}

u32 number_of(const AudioChunk& chunk) {
    const u8* p = chunk.data.bytes();
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

// A session head that holds every chunk until released, so that the queue
// fills up behind it.
class GateSink : public Consumer<AudioChunk> {
  public:
    void on_data(const AudioChunk& chunk) override {
        entered.set();
        open.wait();
        Lock guard(lock());
        chunks.push_back(chunk);
    }
    size_t count() {
        Lock guard(lock());
        return chunks.size();
    }
    Event entered{false};
    Event open{true};
    std::vector<AudioChunk> chunks;
};

// A gate left shut by a failed assertion would hold the worker's push, and with
// it the head's lock, for ever: a chain opens it before it goes.
template <class Head>
void let_go(Head&) {}
void let_go(GateSink& head) {
    head.open.set();
}

// The buffer and its session head, unlinked before they go.
template <class Head>
struct Chain {
    Chain() { connect<AudioChunk>(&buffer, &head); }
    ~Chain() {
        let_go(head);
        connect<AudioChunk>(&buffer, nullptr);
    }
    Head head;
    ActiveBuffer buffer;
};

struct MemoryStatus {
    static std::atomic<unsigned long long> bytes;
    static std::uint64_t read() { return bytes.load(); }
    explicit MemoryStatus(unsigned long long b) {
        bytes = b;
        platform::set_memory_status_function(&MemoryStatus::read);
    }
    ~MemoryStatus() { platform::set_memory_status_function(nullptr); }
};
std::atomic<unsigned long long> MemoryStatus::bytes{0};

TEST(ActiveBuffer, SlowSessionGetsEveryChunkOnceInOrderAndIdleIsReached) {
    class SlowSink : public Sink {
      public:
        void on_data(const AudioChunk& chunk) override {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            Sink::on_data(chunk);
        }
    };
    Chain<SlowSink> chain;
    for (u32 i = 0; i < 300; ++i) chain.buffer.on_data(numbered(i));
    ASSERT_TRUE(chain.buffer.wait_until_idle(30));
    EXPECT_TRUE(chain.buffer.is_idle());
    EXPECT_EQ(chain.buffer.queued_chunks(), 0);
    EXPECT_EQ(chain.buffer.queued_bytes(), 0);
    Lock guard(chain.head.lock());
    ASSERT_EQ(chain.head.chunks.size(), 300u);
    for (u32 i = 0; i < 300; ++i) EXPECT_EQ(number_of(chain.head.chunks[i]), i);
}

TEST(ActiveBuffer, TheChunkBeingPushedOnCountsUntilItsPushReturns) {
    Chain<GateSink> chain;
    chain.buffer.on_data(numbered(7));
    ASSERT_TRUE(chain.head.entered.wait_for(10));
    // Taken out of the queue but not yet written: stopping now would lose it.
    EXPECT_EQ(chain.buffer.queued_chunks(), 1);
    EXPECT_EQ(chain.buffer.queued_bytes(), 0);
    EXPECT_FALSE(chain.buffer.is_idle());
    EXPECT_FALSE(chain.buffer.wait_until_idle(0.05));
    chain.head.open.set();
    ASSERT_TRUE(chain.buffer.wait_until_idle(10));
    EXPECT_EQ(chain.buffer.queued_chunks(), 0);
    EXPECT_EQ(chain.head.count(), 1u);
}

TEST(ActiveBuffer, QueueLimitAcceptsTenMillionBytesAndRefusesTheNext) {
    MemoryStatus plenty(1ull << 40);
    Chain<GateSink> chain;
    const u32 mb = 1000000;
    chain.buffer.on_data(numbered(0, mb));  // held by the session head, not queued
    ASSERT_TRUE(chain.head.entered.wait_for(10));
    for (u32 i = 1; i <= 10; ++i) chain.buffer.on_data(numbered(i, mb));
    EXPECT_EQ(chain.buffer.queued_bytes(), 10000000);
    chain.buffer.on_data(numbered(11, mb));  // exactly at the limit: still taken
    EXPECT_TRUE(chain.buffer.is_valid());
    EXPECT_EQ(chain.buffer.queued_bytes(), 11000000);
    chain.buffer.on_data(numbered(12, mb));  // beyond it: refused
    EXPECT_FALSE(chain.buffer.is_valid());
    EXPECT_EQ(chain.buffer.queued_bytes(), 11000000);
    chain.buffer.on_data(numbered(13, 4));
    EXPECT_EQ(chain.buffer.queued_chunks(), 12);

    // What was queued still reaches the session, in order.
    chain.head.open.set();
    ASSERT_TRUE(chain.buffer.wait_until_idle(10));
    ASSERT_EQ(chain.head.count(), 12u);
    for (u32 i = 0; i < 12; ++i) EXPECT_EQ(number_of(chain.head.chunks[i]), i);
    EXPECT_FALSE(chain.buffer.is_valid());
    chain.buffer.reset();
    EXPECT_TRUE(chain.buffer.is_valid());
    chain.buffer.on_data(numbered(20));
    ASSERT_TRUE(chain.buffer.wait_until_idle(10));
    EXPECT_EQ(chain.head.count(), 13u);
}

TEST(ActiveBuffer, LowMemoryRefusesUntilReset) {
    struct Case {
        unsigned long long free_bytes;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {{999999, false},
                          {1000000, true},
                          {0, false},
                          {1ull << 33, true}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free_bytes);
        MemoryStatus status(c.free_bytes);
        Chain<Sink> chain;
        chain.buffer.on_data(numbered(1));
        EXPECT_EQ(chain.buffer.is_valid(), c.accepted);
        ASSERT_TRUE(chain.buffer.wait_until_idle(10));
        Lock guard(chain.head.lock());
        EXPECT_EQ(chain.head.chunks.size(), c.accepted ? 1u : 0u);
    }
    MemoryStatus low(10);
    Chain<Sink> chain;
    chain.buffer.on_data(numbered(1));
    EXPECT_FALSE(chain.buffer.is_valid());
    MemoryStatus::bytes = 1ull << 30;
    chain.buffer.on_data(numbered(2));  // stays refused until reset
    EXPECT_FALSE(chain.buffer.is_valid());
    chain.buffer.reset();
    chain.buffer.on_data(numbered(3));
    EXPECT_TRUE(chain.buffer.is_valid());
    ASSERT_TRUE(chain.buffer.wait_until_idle(10));
    Lock guard(chain.head.lock());
    ASSERT_EQ(chain.head.chunks.size(), 1u);
    EXPECT_EQ(number_of(chain.head.chunks[0]), 3u);
}

TEST(ActiveBuffer, ResetEmptiesTheQueueAndItsByteCount) {
    Chain<GateSink> chain;
    chain.buffer.on_data(numbered(0));
    ASSERT_TRUE(chain.head.entered.wait_for(10));
    for (u32 i = 1; i <= 5; ++i) chain.buffer.on_data(numbered(i, 1000));
    EXPECT_EQ(chain.buffer.queued_bytes(), 5000);
    chain.buffer.reset();
    EXPECT_EQ(chain.buffer.queued_bytes(), 0);
    EXPECT_EQ(chain.buffer.queued_chunks(), 1);  // the one being written
    chain.head.open.set();
    ASSERT_TRUE(chain.buffer.wait_until_idle(10));
    EXPECT_EQ(chain.head.count(), 1u);
}

// The session head that notes what arrives and lets the test wait for it.
class Arrivals : public Consumer<AudioChunk> {
  public:
    void on_data(const AudioChunk& chunk) override {
        platform::MutexLock guard(mutex_);
        if (number_of(chunk) != count_)
            out_of_order_ = true;
        ++count_;
        arrived_.notify_all();
    }
    // True once count chunks have arrived; false when they still have not after
    // the patience, which only a lost wake-up takes.
    bool wait_for_count(u32 count) {
        const auto deadline = test::deadline_in();
        platform::MutexLock guard(mutex_);
        while (count_ < count) {
            if (!guard.wait_until(arrived_, deadline))
                return count_ >= count;
        }
        return true;
    }
    bool in_order() {
        platform::MutexLock guard(mutex_);
        return !out_of_order_;
    }

  private:
    platform::Mutex mutex_;
    std::condition_variable arrived_;
    u32 count_ GUARDED_BY(mutex_) = 0;
    bool out_of_order_ GUARDED_BY(mutex_) = false;
};

// Each push must wake the worker on its own: the test pushes a burst, then waits
// until all of it has arrived before the next, so no later push comes to rescue
// a lost wake-up. Pushing the moment the previous chunk arrives hits the worker
// just as it finds the queue empty and goes to sleep; a burst pushed behind it
// meets the worker while it pushes on, and the chunks queued meanwhile.
TEST(ActiveBuffer, EveryChunkArrivesInOrderWithoutALaterPushToWakeTheWorker) {
    struct Case {
        const char* name;
        int longest_burst;
        u32 chunks;
    };
    // clang-format off
    const Case cases[] = {{"one push at a time", 1, 3000},
                          {"bursts of up to 64", 64, 10000}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain<Arrivals> chain;
        std::mt19937 random(3), bursts(8);
        std::uniform_int_distribution<int> pause(0, 3), burst(1, c.longest_burst);
        u32 pushed = 0;
        while (pushed < c.chunks) {
            for (int n = burst(bursts); n > 0 && pushed < c.chunks; --n) {
                int p = pause(random);
                if (p == 1)
                    std::this_thread::yield();
                if (p == 2)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                chain.buffer.on_data(numbered(pushed++));
            }
            ASSERT_TRUE(chain.head.wait_for_count(pushed))
                << "chunk " << pushed - 1 << " never arrived";
        }
        EXPECT_TRUE(chain.head.in_order());
        EXPECT_TRUE(chain.buffer.wait_until_idle(10));
    }
}

}  // namespace
