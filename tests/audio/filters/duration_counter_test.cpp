#include "audio/filters/duration_counter.h"

#include <gtest/gtest.h>

#include "tests/support/audio_nodes.h"

namespace {

TEST(DurationCounter, AddsTheSecondsThatPass) {
    struct Case {
        const char* what;
        AudioChunk chunk;
        double seconds;
    };
    // clang-format off
    const Case cases[] = {
        {"22050 frames at 22050 Hz", AudioChunk(SharedBuffer(44100), AudioFormat{1, 16, 22050}), 1.0},
        {"stereo frames", AudioChunk(SharedBuffer(32000), AudioFormat{2, 16, 8000}), 1.0},
        {"8-bit frames", AudioChunk(SharedBuffer(4000), AudioFormat{1, 8, 8000}), 0.5},
        {"a rate of 0", AudioChunk(SharedBuffer(4000), AudioFormat{1, 8, 0}), 0.0},
        {"no channels", AudioChunk(SharedBuffer(4000), AudioFormat{0, 8, 8000}), 0.0},
        {"the empty chunk", AudioChunk(), 0.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        DurationCounter counter;
        test::SinkNode<AudioChunk> sink;
        connect<AudioChunk>(&counter, &sink);
        counter.on_data(c.chunk);
        counter.on_data(c.chunk);
        EXPECT_DOUBLE_EQ(counter.seconds(), 2 * c.seconds) << c.what;
        ASSERT_EQ(sink.chunks.size(), 2u) << c.what;
        EXPECT_EQ(sink.chunks[0].data.bytes(), c.chunk.data.bytes()) << c.what;
    }
}

TEST(DurationCounter, ResetStartsFromZero) {
    DurationCounter counter;
    counter.on_data(AudioChunk(SharedBuffer(16000), AudioFormat{1, 16, 8000}));
    counter.reset();
    EXPECT_EQ(counter.seconds(), 0.0);
    counter.on_data(AudioChunk(SharedBuffer(8000), AudioFormat{1, 16, 8000}));
    EXPECT_DOUBLE_EQ(counter.seconds(), 0.5);
}

}  // namespace
