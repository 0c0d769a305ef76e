#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "audio/filters/boost_filter.h"
#include "audio/filters/duration_counter.h"
#include "audio/filters/level_meter.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/wait.h"

namespace {

using test::pcm16;

// Counts what it is given and checks that it was the linked consumer of the
// producer at that moment (connect changes links under the consumer's lock).
class CheckingSink : public Consumer<AudioChunk> {
  public:
    explicit CheckingSink(Producer<AudioChunk>* feeder) : feeder_(feeder) {}
    void on_data(const AudioChunk& chunk) override {
        Lock guard(lock());
        if (feeder_->consumer() != this)
            ++unlinked_deliveries;
        received += chunk.data.size();
    }
    u64 received = 0;
    int unlinked_deliveries = 0;

  private:
    Producer<AudioChunk>* feeder_;
};

// Whether the thread of this process with that id sleeps (is blocked), as the
// kernel tells in its state.
bool thread_sleeps(pid_t id) {
    std::ifstream stat("/proc/self/task/" + std::to_string(id) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // "id (name) S ...": the state follows the name's closing parenthesis.
    const auto end = text.rfind(')');
    return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'S';
}

TEST(GraphThreads, PushWhileAnotherThreadRelinks) {
    test::SourceNode<AudioChunk> source;
    CheckingSink first(&source), second(&source);
    const AudioChunk chunk = pcm16(std::vector<s16>(8, 1), 8000);
    const int relinks = 30000;

    // Both loops start together; the pusher goes on until the relinking is done.
    std::atomic<bool> started{false}, done{false};
    u64 pushes = 0;
    std::thread pusher([&] {
        started = true;
        while (!done) {
            push<AudioChunk>(&source, chunk);
            ++pushes;
        }
    });
    EXPECT_TRUE(test::eventually([&] { return started.load(); }));
    for (int i = 0; i < relinks; ++i) {
        switch (i % 3) {
            case 0:
                connect<AudioChunk>(&source, &first);
                break;
            case 1:
                connect<AudioChunk>(&source, &second);
                break;
            default:
                connect<AudioChunk>(&source, nullptr);
                break;
        }
    }
    done = true;
    pusher.join();
    connect<AudioChunk>(&source, nullptr);

    Lock a(first.lock()), b(second.lock());
    EXPECT_EQ(first.unlinked_deliveries, 0);
    EXPECT_EQ(second.unlinked_deliveries, 0);
    EXPECT_LE(first.received + second.received, pushes * chunk.data.size());
    EXPECT_EQ(first.producer(), nullptr);
    EXPECT_EQ(second.producer(), nullptr);
}

// A push that read its consumer link just before the link changed hands its
// chunk to nobody rather than to the consumer it was unlinked from.
TEST(GraphThreads, PushWaitingForAnUnlinkedConsumerDropsItsChunk) {
    test::SourceNode<AudioChunk> source;
    CheckingSink first(&source), second(&source);
    connect<AudioChunk>(&source, &first);
    first.lock().lock();
    const AudioChunk chunk = pcm16({1, 2}, 8000);
    std::atomic<pid_t> pusher_id{0};
    std::thread pusher([&] {
        pusher_id = static_cast<pid_t>(syscall(SYS_gettid));
        push<AudioChunk>(&source, chunk);
    });
    // The pusher finds first linked and then sleeps on its lock, the only place
    // it can block. Should the wait give up first, it finds second linked and
    // the checks still hold.
    EXPECT_TRUE(test::eventually([&] { return pusher_id != 0 && thread_sleeps(pusher_id); }));
    connect<AudioChunk>(&source, &second);
    first.lock().unlock();
    pusher.join();
    Lock a(first.lock()), b(second.lock());
    EXPECT_EQ(first.received, 0u);
    EXPECT_EQ(first.unlinked_deliveries, 0);
    EXPECT_EQ(second.unlinked_deliveries, 0);
}

// The record chain is pushed on one thread (boost, meter, counter, sink) while
// the GUI thread reads and changes its nodes, pauses by unlinking the meter from
// the counter, and finally flushes; a separate play-like chain is pulled on a
// third thread. Under ThreadSanitizer this checks the lock order of both.
TEST(GraphThreads, RecordChainWithAGuiThreadAndAPulledChain) {
    BoostFilter boost;
    LevelMeter meter(2.0);
    DurationCounter counter;
    test::SinkNode<AudioChunk> writer;
    test::SourceNode<AudioChunk> recorder;
    connect<AudioChunk>(&recorder, &boost);
    connect<AudioChunk>(&boost, &meter);
    connect<AudioChunk>(&meter, &counter);
    connect<AudioChunk>(&counter, &writer);
    boost.set_level(4);

    // Pulled: the player asks the counter, which asks the meter, which asks a
    // source that keeps a lock of its own.
    class LockedSource : public Filter<AudioChunk> {
      public:
        void transform(AudioChunk& out, const AudioChunk&) override {
            out = pcm16(test::sine(441, 3000, 300, 22050), 22050);
        }
    } reader;
    LevelMeter play_meter(2.0);
    DurationCounter play_counter;
    connect<AudioChunk>(&reader, &play_meter);
    connect<AudioChunk>(&play_meter, &play_counter);

    const std::vector<s16> voice = test::sine(2205, 6000, 200, 22050);
    const int chunks = 400;
    std::atomic<bool> done{false};
    std::thread recording([&] {
        for (int i = 0; i < chunks; ++i) push<AudioChunk>(&recorder, pcm16(voice, 22050));
        done = true;
    });
    std::thread playing([&] {
        while (!done) {
            AudioChunk out;
            play_counter.get_data(out, 441);
        }
    });
    // A push that never ends fails the test instead of spinning this loop for ever.
    const auto deadline = test::deadline_in(60);
    for (int i = 0; !done; ++i) {
        if (test::passed(deadline)) {
            ADD_FAILURE() << "the recording thread did not finish its pushes";
            break;
        }
        (void)meter.level(i % 2);
        (void)meter.is_silent();
        meter.set_threshold((i % 10) / 20.0);
        (void)counter.seconds();
        (void)play_counter.seconds();
        boost.set_level(i % 7 == 0 ? 1 : 4);
        if (i % 5 == 0)
            connect<AudioChunk>(&meter, nullptr);
        if (i % 5 == 2)
            connect<AudioChunk>(&meter, &counter);
        if (i % 11 == 0)
            boost.flush();
    }
    recording.join();
    playing.join();
    boost.flush();
    connect<AudioChunk>(&recorder, nullptr);

    EXPECT_GT(meter.level(), 0.0);
    EXPECT_GT(play_counter.seconds(), 0.0);
    Lock guard(writer.lock());
    EXPECT_LE(test::joined_bytes(writer.chunks).size(), size_t(chunks) * voice.size() * 2);
}

}  // namespace
