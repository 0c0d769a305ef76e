#include "audio/filters/level_meter.h"

#include <gtest/gtest.h>

#include "tests/support/audio_nodes.h"

namespace {

using test::pcm16;
using test::pcm8;

TEST(LevelMeter, PeakOfChannelZero) {
    struct Case {
        const char* what;
        AudioChunk chunk;
        double peak;
    };
    // clang-format off
    const Case cases[] = {
        {"16-bit silence", pcm16({0, 0, 0, 0}, 8000), 0.0},
        {"16-bit half scale", pcm16({1000, -16384, 200}, 8000), 0.5},
        {"16-bit full negative scale", pcm16({5, -32768}, 8000), 1.0},
        {"16-bit full positive scale", pcm16({32767}, 8000), 32767.0 / 32768.0},
        {"16-bit stereo: the right channel is not measured", pcm16({100, 30000, -200, -30000}, 8000, 2), 200.0 / 32768.0},
        {"8-bit silence", pcm8({128, 128, 128}, 8000), 0.0},
        {"8-bit lowest sample", pcm8({128, 0, 128}, 8000), 1.0},
        {"8-bit highest sample", pcm8({255}, 8000), 127.0 / 128.0},
        {"8-bit stereo", pcm8({160, 0, 96, 255}, 8000, 2), 32.0 / 128.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        LevelMeter meter(2.0);
        AudioChunk out;
        meter.transform(out, c.chunk);
        EXPECT_DOUBLE_EQ(meter.level(), c.peak) << c.what;
        EXPECT_DOUBLE_EQ(meter.level(1), c.peak)
            << c.what << ": every channel reads the one measure";
        // Handed on as it came, bytes shared.
        EXPECT_EQ(out.data.bytes(), c.chunk.data.bytes()) << c.what;
        EXPECT_EQ(out.format(), c.chunk.format()) << c.what;
    }
}

TEST(LevelMeter, AChunkWithoutFramesKeepsTheLastPeak) {
    LevelMeter meter(2.0);
    AudioChunk out;
    meter.transform(out, pcm16({8192}, 8000));
    meter.transform(out, AudioChunk());
    meter.transform(out, AudioChunk(SharedBuffer(64), AudioFormat{0, 16, 8000}));
    EXPECT_DOUBLE_EQ(meter.level(), 0.25);
}

// Silence time, seen through is_silent() against a limit of 0.5 s, at 1000 Hz.
TEST(LevelMeter, SilenceTimeFollowsTheQuietTail) {
    auto chunk = [](size_t frames, int loud_index, s32 rate = 1000) {
        std::vector<s16> samples(frames, 100);  // quiet against 0.1 (3276)
        if (loud_index >= 0)
            samples[size_t(loud_index)] = 5000;
        return pcm16(samples, rate);
    };
    struct Step {
        const char* what;
        double threshold;
        AudioChunk chunk;
        bool silent;
    };
    // clang-format off
    const Step steps[] = {
        {"the limit itself to start with, then more", 0.1, chunk(10, -1), true},
        {"last frame loud: no tail", 0.1, chunk(10, 9), false},
        {"quiet tail of 0.6 s", 0.1, chunk(1000, 399), true},
        {"quiet tail of 0.499 s", 0.1, chunk(1000, 500), false},
        {"2 quiet frames more: 0.501 s", 0.1, chunk(2, -1), true},
        {"a rate of 0 changes nothing", 0.1, chunk(1000, 999, 0), true},
        {"loud again", 0.1, chunk(100, 99), false},
        {"the threshold reached exactly counts as loud", 0.1, pcm16(std::vector<s16>(600, 3276), 1000), false},
        {"just below it is quiet", 0.1, pcm16(std::vector<s16>(600, 3275), 1000), true},
        {"threshold 0: never silent", 0.0, chunk(5000, -1), false},
        {"negative threshold: never silent", -0.5, chunk(5000, -1), false},
        {"threshold above full scale: all quiet", 7.0, pcm16(std::vector<s16>(501, -32768), 1000), true},
    };
    // clang-format on
    LevelMeter meter(0.5);
    EXPECT_FALSE(meter.is_silent());
    for (const Step& s : steps) {
        meter.set_threshold(s.threshold);
        EXPECT_DOUBLE_EQ(meter.threshold(), s.threshold);
        AudioChunk out;
        meter.transform(out, s.chunk);
        EXPECT_EQ(meter.is_silent(), s.silent) << s.what;
    }
}

TEST(LevelMeter, SilentOnlyAfterMoreThanTheLimit) {
    LevelMeter meter(2.0);
    meter.set_threshold(0.1);
    test::SourceNode<AudioChunk> source;
    connect<AudioChunk>(&source, &meter);
    source.add(pcm16(std::vector<s16>(100, 10000), 22050));                            // voice
    for (int i = 0; i < 5; ++i) source.add(pcm16(std::vector<s16>(11025, 0), 22050));  // 0.5 s each
    const bool expected[] = {false, false, false, false, false, true};
    for (bool silent : expected) {
        AudioChunk out;
        meter.get_data(out, 100000);
        EXPECT_EQ(meter.is_silent(), silent);
    }
}

TEST(LevelMeter, EightBitThresholdIsOnItsOwnScale) {
    LevelMeter meter(0.001);
    meter.set_threshold(0.25);  // 32 steps from 128
    AudioChunk out;
    meter.transform(out, pcm8(std::vector<u8>(100, 128 + 32), 8000));
    EXPECT_FALSE(meter.is_silent());
    meter.transform(out, pcm8(std::vector<u8>(100, 128 + 31), 8000));
    EXPECT_TRUE(meter.is_silent());
}

}  // namespace
