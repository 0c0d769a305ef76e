#include <gtest/gtest.h>

#include <vector>

#include "audio/devices/recorder_pcm.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/fake_wave.h"
#include "tests/support/test_clock.h"

namespace {

using Sink = test::SinkNode<AudioChunk>;

size_t chunk_count(Sink& sink) {
    Lock guard(sink.lock());
    return sink.chunks.size();
}

std::vector<AudioChunk> chunks_of(Sink& sink) {
    Lock guard(sink.lock());
    return sink.chunks;
}

// A recorder linked to a sink, unlinked before it goes, as its owner does.
struct Chain {
    Chain(s32 channels, s32 rate, s32 bits) : recorder(channels, rate, bits) {
        connect<AudioChunk>(&recorder, &sink);
    }
    ~Chain() { connect<AudioChunk>(&recorder, nullptr); }
    RecorderPCM recorder;
    Sink sink;
};

TEST(RecorderPCM, BufferSizesAndFormatOfTheChunks) {
    struct Case {
        s32 channels, rate, bits;
        u32 bytes;
        s32 bits_per_second;
    };
    // clang-format off
    const Case cases[] = {
        {1, 22050, 16, 8820, 352800},
        {1, 44100, 16, 17640, 705600},
        {1, 8000, 8, 1600, 64000},
        {1, 11025, 8, 2204, 88200},
        {2, 44100, 16, 35280, 1411200},
        {2, 22050, 8, 8820, 352800},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.channels << "ch " << c.rate << " Hz " << c.bits << " bit");
        test::FakeSound sound;
        EXPECT_EQ(RecorderPCM::buffer_size(c.channels, c.rate, c.bits), s32(c.bytes));
        Chain chain(c.channels, c.rate, c.bits);
        EXPECT_EQ(chain.recorder.bits_per_second(), c.bits_per_second);
        ASSERT_TRUE(chain.recorder.start());
        ASSERT_TRUE(test::eventually([&] { return sound->input_started(); }));
        EXPECT_EQ(sound->input_queued(), 10);
        ASSERT_EQ(sound->complete_input(1), 1);
        ASSERT_TRUE(test::eventually([&] { return chunk_count(chain.sink) == 1; }));
        AudioChunk chunk = chunks_of(chain.sink)[0];
        EXPECT_EQ(chunk.data.size(), c.bytes);
        EXPECT_EQ(chunk.format(), (AudioFormat{c.channels, c.bits, c.rate}));
        EXPECT_TRUE(chain.recorder.is_ok());
    }
}

// An append takes its format from the existing file, so any numbers can come:
// a format no microphone takes sizes no buffer and opens nothing.
TEST(RecorderPCM, AFormatNoDeviceTakesAllocatesNothingAndDoesNotStart) {
    struct Case {
        s32 channels, rate, bits;
    };
    // clang-format off
    const Case cases[] = {
        {1, 2000000000, 16},
        {2, 10000000, 16},
        {1, 50000000, 8},
        {1, 22050, 0x7FFFFFFF},
        {1, 22050, 24},
        {0, 22050, 16},
        {-1, 22050, 16},
        {1, -22050, 16},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.channels << "ch " << c.rate << " Hz " << c.bits << " bit");
        test::FakeSound sound;
        EXPECT_EQ(RecorderPCM::buffer_size(c.channels, c.rate, c.bits), 0);
        Chain chain(c.channels, c.rate, c.bits);
        EXPECT_FALSE(chain.recorder.start());
        EXPECT_FALSE(chain.recorder.is_ok());
        EXPECT_EQ(sound->input_opens(), 0);
        EXPECT_EQ(chain.recorder.bits_per_second(), 0);
    }
}

TEST(RecorderPCM, BuffersDoneTogetherArriveInOrderAndContiguous) {
    test::FakeSound sound;
    sound->set_signal(test::FakeSignal::ramp);
    Chain chain(1, 22050, 16);
    ASSERT_TRUE(chain.recorder.start());
    ASSERT_TRUE(test::eventually([&] { return sound->input_started(); }));
    // One, two or three buffers finish between two looks of the recorder, and the
    // cycle wraps around the ten buffers several times.
    size_t expected = 0;
    for (int round = 0; round < 15; ++round) {
        int count = round % 3 + 1;
        ASSERT_EQ(sound->complete_input(count), count);
        expected += size_t(count);
        ASSERT_TRUE(test::eventually([&] { return chunk_count(chain.sink) == expected; }))
            << "round " << round;
        ASSERT_TRUE(test::eventually([&] { return sound->input_queued() == 10; }));
    }
    std::vector<s16> samples = test::samples16(test::joined_bytes(chunks_of(chain.sink)));
    ASSERT_EQ(samples.size(), expected * 4410);
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_EQ(samples[i], s16(u16(i))) << "sample " << i;
    }
}

TEST(RecorderPCM, BuffersFinishAsTheClockMovesOn) {
    test::TestClock clock;
    test::FakeSound sound;
    Chain chain(1, 8000, 16);  // 3200-byte buffers of 200 ms
    ASSERT_TRUE(chain.recorder.start());
    ASSERT_TRUE(test::eventually([&] { return sound->input_started(); }));
    struct Step {
        u32 milliseconds;
        int done;
        size_t chunks;
    };
    // clang-format off
    const Step steps[] = {{150, 0, 0},
                          {50, 1, 1},
                          {450, 2, 3},
                          {10, 0, 3},
                          {140, 1, 4},
                          {0, 0, 4}};
    // clang-format on
    for (const Step& step : steps) {
        SCOPED_TRACE(step.milliseconds);
        clock.advance(step.milliseconds);
        EXPECT_EQ(sound->follow_clock(), step.done);
        ASSERT_TRUE(test::eventually([&] { return chunk_count(chain.sink) == step.chunks; }));
    }
    std::vector<s16> samples = test::samples16(test::joined_bytes(chunks_of(chain.sink)));
    ASSERT_EQ(samples.size(), 4u * 1600u);
    for (size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(samples[i], s16(i)) << i;
}

TEST(RecorderPCM, StartBeforeALateOpenMessageWaitsForIt) {
    test::FakeSound sound;
    test::FakeWaveScript script;
    script.hold_open_message = true;
    sound->script_input(script);
    Chain chain(1, 22050, 16);
    EXPECT_TRUE(chain.recorder.start());
    test::eventually([] { return false; }, 0.3);
    EXPECT_FALSE(sound->input_started());
    EXPECT_TRUE(chain.recorder.is_ok());
    sound->send_open();
    ASSERT_TRUE(test::eventually([&] { return sound->input_started(); }));
    ASSERT_EQ(sound->complete_input(2), 2);
    ASSERT_TRUE(test::eventually([&] { return chunk_count(chain.sink) == 2; }));
    EXPECT_TRUE(chain.recorder.is_ok());
}

// A driver may report itself open before its open call has returned: the
// recorder must not take the device for missing in between.
TEST(RecorderPCM, AnOpenMessageBeforeTheOpenCallReturnsIsKept) {
    test::FakeSound sound;
    test::FakeWaveScript script;
    script.open_lingers_ms = 400;  // the recorder's thread looks at least every 100 ms
    sound->script_input(script);
    Chain chain(1, 22050, 16);
    EXPECT_TRUE(chain.recorder.is_ok());
    ASSERT_TRUE(chain.recorder.start());
    ASSERT_TRUE(test::eventually([&] { return sound->input_started(); }));
    ASSERT_EQ(sound->complete_input(1), 1);
    ASSERT_TRUE(test::eventually([&] { return chunk_count(chain.sink) == 1; }));
    EXPECT_TRUE(chain.recorder.is_ok());
}

TEST(RecorderPCM, DeviceFailuresCloseTheRecorder) {
    struct Case {
        const char* name;
        test::FakeWaveScript script;
        bool start_answer;
    };
    test::FakeWaveScript open_fails;
    open_fails.open_result = platform::wave_bad_device;
    test::FakeWaveScript start_fails;
    start_fails.start_result = platform::wave_error;
    test::FakeWaveScript never_opens;
    never_opens.hold_open_message = true;
    const Case cases[] = {
        {"open fails", open_fails, false},
        {"start fails", start_fails, true},
        {"open never completes", never_opens, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeSound sound;
        sound->script_input(c.script);
        Chain chain(1, 22050, 16);
        EXPECT_EQ(chain.recorder.start(), c.start_answer);
        // The owner's poll sees the failure instead of an empty recording.
        EXPECT_TRUE(test::eventually([&] { return !chain.recorder.is_ok(); }));
        EXPECT_EQ(sound->complete_input(1), 0);
        EXPECT_EQ(chunk_count(chain.sink), 0u);
    }
}

TEST(RecorderPCM, DestructionHandsNothingOnAfterwards) {
    test::FakeSound sound;
    Sink sink;
    {
        RecorderPCM recorder(1, 8000, 16);
        connect<AudioChunk>(&recorder, &sink);
        ASSERT_TRUE(recorder.start());
        ASSERT_TRUE(test::eventually([&] { return sound->input_started(); }));
        ASSERT_EQ(sound->complete_input(3), 3);
        ASSERT_TRUE(test::eventually([&] { return chunk_count(sink) == 3; }));
        connect<AudioChunk>(&recorder, nullptr);
    }
    // The device was reset and closed: nothing is queued in it any more.
    EXPECT_EQ(sound->input_queued(), 0);
    EXPECT_EQ(sound->complete_input(1), 0);
}

// The stop of a recording: what the microphone captured since the recorder's
// last look, whole buffers and the one being filled, still reaches the chain.
TEST(RecorderPCM, FinishHandsOnEverythingCapturedAndCloses) {
    test::TestClock clock;
    test::FakeSound sound;
    sound->set_signal(test::FakeSignal::ramp);
    Chain chain(1, 8000, 16);  // 1600 samples a buffer
    ASSERT_TRUE(chain.recorder.start());
    ASSERT_TRUE(test::eventually([&] { return sound->input_started(); }));
    clock.advance(250);
    ASSERT_EQ(sound->follow_clock(), 1);
    ASSERT_TRUE(test::eventually([&] { return chunk_count(chain.sink) == 1; }));
    // Two more buffers and a part one, and the recorder has not looked yet.
    clock.advance(475);
    ASSERT_EQ(sound->follow_clock(), 2);
    chain.recorder.finish();
    std::vector<s16> samples = test::samples16(test::joined_bytes(chunks_of(chain.sink)));
    ASSERT_EQ(samples.size(), 725u * 8u);
    for (size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(samples[i], s16(i)) << i;
    EXPECT_FALSE(chain.recorder.is_ok());
    EXPECT_FALSE(chain.recorder.start());
    EXPECT_EQ(sound->input_queued(), 0);
    // Nothing comes afterwards, and a second finish does nothing.
    clock.advance(500);
    sound->follow_clock();
    chain.recorder.finish();
    EXPECT_EQ(test::samples16(test::joined_bytes(chunks_of(chain.sink))).size(), 725u * 8u);
}

TEST(RecorderPCM, PauseStopsTheDevice) {
    test::FakeSound sound;
    Chain chain(1, 8000, 16);
    EXPECT_FALSE(chain.recorder.is_paused());
    ASSERT_TRUE(chain.recorder.start());
    ASSERT_TRUE(test::eventually([&] { return sound->input_started(); }));
    EXPECT_TRUE(chain.recorder.pause());
    EXPECT_TRUE(chain.recorder.is_paused());
    EXPECT_FALSE(sound->input_started());
    EXPECT_TRUE(chain.recorder.pause());
}

}  // namespace
