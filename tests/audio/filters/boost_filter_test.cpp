#include "audio/filters/boost_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "tests/support/audio_nodes.h"
#include "tests/support/signals.h"

namespace {

using test::pcm16;
using test::samples16;
using test::sine;

const s32 kRate = 22050;

TEST(BoostFilter, LevelsBelowTwoMeanPassThrough) {
    struct Case {
        s32 asked, level;
    };
    const Case cases[] = {{1, 1}, {0, 1}, {-3, 1}, {2, 2}, {4, 4}, {8, 8}};
    for (const Case& c : cases) {
        BoostFilter boost;
        boost.set_level(c.asked);
        EXPECT_EQ(boost.level(), c.level) << c.asked;
    }
}

// The Q14 gain at the curve's corners and on its segments, for every boost.
TEST(BoostFilter, GainFollowsTheCurve) {
    struct Row {
        s32 boost, peak;
        s64 gain;
    };
    const Row rows[] = {
        {1, 0, 0},         {1, 100, 16384},   {1, 750, 16384},   {1, 2000, 11264},
        {1, 30000, 16384}, {1, 32768, 16384}, {2, 1000, 16384},  {2, -1000, 16384},
        {2, 2000, 16384},  {2, 4000, 24576},  {2, -4000, 24576}, {2, 16000, 30720},
        {2, 32768, 16384}, {2, 0, 0},         {4, 4000, 40960},  {4, 9000, 54613},
        {4, 32768, 16384}, {8, 1999, 16384},  {8, 5500, 89367},  {8, 32768, 16384},
    };
    for (const Row& r : rows) {
        BoostFilter boost;
        boost.set_level(r.boost);
        EXPECT_EQ(boost.gain_for(r.peak), r.gain) << "boost " << r.boost << ", peak " << r.peak;
    }
}

// Feeds samples in chunks of the given sizes (cycled), then flushes; returns
// what came out, joined.
struct Output {
    std::vector<s16> out;
    std::vector<AudioChunk> chunks;
};

Output run(s32 level, const std::vector<s16>& in, std::vector<size_t> sizes, bool flush = true,
           s32 rate = kRate) {
    BoostFilter boost;
    boost.set_level(level);
    test::SinkNode<AudioChunk> sink;
    connect<AudioChunk>(&boost, &sink);
    size_t at = 0;
    for (size_t i = 0; at < in.size(); ++i) {
        size_t n = std::min(sizes[i % sizes.size()], in.size() - at);
        boost.on_data(
            pcm16(std::vector<s16>(in.begin() + long(at), in.begin() + long(at + n)), rate));
        at += n;
    }
    if (flush)
        boost.flush();
    for (const AudioChunk& c : sink.chunks) EXPECT_EQ(c.format(), (AudioFormat{1, 16, rate}));
    return Output{samples16(test::joined_bytes(sink.chunks)), sink.chunks};
}

s32 largest_magnitude(const std::vector<s16>& s, size_t from, size_t to) {
    s32 m = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, std::abs(s32(s[i])));
    return m;
}

TEST(BoostFilter, QuietSineKeepsItsAmplitude) {
    const std::vector<s16> in = sine(3 * kRate, 1000, 220, kRate);
    for (s32 level : {2, 4, 8}) {
        Output r = run(level, in, {2205});
        ASSERT_EQ(r.out.size(), in.size()) << level;
        // Past the fade-in of the first stretch, every sample is as it was.
        for (size_t i = kRate / 10; i < in.size(); ++i) {
            ASSERT_EQ(r.out[i], in[i]) << "boost " << level << ", sample " << i;
        }
    }
}

TEST(BoostFilter, LouderSineIsRaisedByTheCurve) {
    struct Case {
        s32 level;
        double amplitude;
        s32 expected;
    };
    const Case cases[] = {{2, 4000, 6000}, {4, 4000, 10000}, {8, 4000, 18000}, {2, 16000, 30000}};
    const size_t second = kRate;
    for (const Case& c : cases) {
        const std::vector<s16> in = sine(3 * second, c.amplitude, 220, kRate);
        Output r = run(c.level, in, {2205});
        ASSERT_EQ(r.out.size(), in.size());
        // The steady part, in every 100 ms.
        for (size_t from = second / 2; from + second / 10 <= in.size(); from += second / 10) {
            EXPECT_NEAR(largest_magnitude(r.out, from, from + second / 10), c.expected,
                        c.expected / 500)
                << "boost " << c.level << ", amplitude " << c.amplitude << ", from " << from;
        }
    }
}

std::vector<s16> speech(size_t count, unsigned seed) {
    return test::speech_like(count, kRate, seed);
}

TEST(BoostFilter, EverySampleComesOutOnceInOrder) {
    const std::vector<s16> in = speech(6 * kRate, 7);
    struct Case {
        s32 level;
        std::vector<size_t> sizes;
    };
    const Case cases[] = {
        {2, {2205}}, {4, {4410, 100, 7, 30000}}, {8, {441, 1}}, {4, {60000}}, {8, {1000, 3000}},
    };
    for (const Case& c : cases) {
        Output r = run(c.level, in, c.sizes);
        ASSERT_EQ(r.out.size(), in.size()) << "boost " << c.level << ", first size " << c.sizes[0];
        // Order kept: silence between bursts stays where it was.
        for (size_t i = 0; i < in.size(); ++i) {
            if (in[i] == 0) {
                ASSERT_EQ(r.out[i], 0) << i;
            }
        }
    }
}

TEST(BoostFilter, WithoutFlushTheTailIsHeldBack) {
    const std::vector<s16> in = sine(kRate, 4000, 220, kRate);
    Output held = run(4, in, {4410}, false);
    EXPECT_LT(held.out.size(), in.size());
    EXPECT_GE(held.out.size(),
              in.size() - kRate / 10 - kRate / 100);  // 100 ms of look-ahead and part of a cycle
    // A chunk shorter than 100 ms waits whole.
    EXPECT_TRUE(run(2, sine(2000, 4000, 220, kRate), {2000}, false).out.empty());
    EXPECT_EQ(run(2, sine(2000, 4000, 220, kRate), {2000}, true).out.size(), 2000u);
}

TEST(BoostFilter, FlushUsesTheLastGain) {
    const std::vector<s16> in = sine(kRate, 4000, 220, kRate);
    Output r = run(2, in, {4410});
    // The held-back tail goes on at the gain of the stretch before it: 1.5.
    EXPECT_NEAR(largest_magnitude(r.out, in.size() - kRate / 20, in.size()), 6000, 12);
}

TEST(BoostFilter, NoSignChangesAndNoWrapRound) {
    // A steady sine at a high gain, clicks and bursts mid-stream, and a burst near
    // full scale in the held-back tail that flush() sends on at the high gain.
    std::vector<s16> in = sine(2 * kRate, 5000, 180, kRate);
    for (size_t at : {size_t(8000), size_t(20000), size_t(30011)}) {
        for (size_t i = 0; i < 40; ++i) in[at + i] = s16(in[at + i] > 0 ? 31000 : -31000);
    }
    const size_t tail = in.size() - 600;
    for (size_t i = tail; i < in.size(); ++i)
        in[i] = s16(std::lround(28000 * std::sin(0.3 * double(i))));
    const std::vector<s16> voiced = speech(3 * kRate, 11);
    in.insert(in.begin(), voiced.begin(), voiced.end());

    for (s32 level : {2, 4, 8}) {
        Output r = run(level, in, {2205, 441, 6000});
        ASSERT_EQ(r.out.size(), in.size());
        size_t crossings_in = 0, crossings_out = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            ASSERT_GE(s32(in[i]) * s32(r.out[i]), 0)
                << "boost " << level << ", sample " << i << ": " << in[i] << " became " << r.out[i];
            if (i > 0 && in[i - 1] * in[i] < 0)
                ++crossings_in;
            if (i > 0 && r.out[i - 1] * r.out[i] < 0)
                ++crossings_out;
            if (i > 0 && in[i - 1] * in[i] <= 0) {
                ASSERT_LE(r.out[i - 1] * r.out[i], 0) << "crossing at " << i;
            }
        }
        EXPECT_GT(crossings_in, 1000u);
        // Gains below 1 only fade a stretch in; they never remove a crossing.
        EXPECT_LE(crossings_out, crossings_in);
        EXPECT_GE(crossings_out, crossings_in - crossings_in / 50);
        // The clamped burst stays at full scale.
        EXPECT_GE(largest_magnitude(r.out, in.size() - 600, in.size()), 32767);
    }
}

TEST(BoostFilter, PassesOtherFormatsAndBoostOneUntouched) {
    struct Case {
        const char* what;
        s32 level;
        AudioChunk chunk;
    };
    const std::vector<s16> loud = sine(4410, 4000, 220, kRate);
    const Case cases[] = {
        {"boost 1", 1, pcm16(loud, kRate)},
        {"stereo", 4, pcm16(loud, kRate, 2)},
        {"8-bit", 4, test::pcm8(std::vector<u8>(4410, 200), kRate)},
        {"no rate", 4, pcm16(loud, 0)},
    };
    for (const Case& c : cases) {
        BoostFilter boost;
        boost.set_level(c.level);
        test::SinkNode<AudioChunk> sink;
        connect<AudioChunk>(&boost, &sink);
        boost.on_data(c.chunk);
        ASSERT_EQ(sink.chunks.size(), 1u) << c.what;
        EXPECT_EQ(sink.chunks[0].data.bytes(), c.chunk.data.bytes())
            << c.what << ": the very chunk";
        EXPECT_EQ(sink.chunks[0].data.size(), c.chunk.data.size()) << c.what;
        EXPECT_EQ(sink.chunks[0].format(), c.chunk.format()) << c.what;
    }
}

TEST(BoostFilter, HeldSamplesGoOutBeforeNewerAudio) {
    struct Case {
        const char* what;
        bool boost_off;
        AudioChunk next;
    };
    const Case cases[] = {
        {"boost switched off", true, pcm16(std::vector<s16>(100, 77), kRate)},
        {"stereo next", false, pcm16(std::vector<s16>(100, 77), kRate, 2)},
        {"8-bit next", false, test::pcm8(std::vector<u8>(100, 77), kRate)},
        {"another rate next", false, pcm16(sine(8000, 4000, 220, 8000), 8000)},
    };
    for (const Case& c : cases) {
        const std::vector<s16> in = sine(kRate, 4000, 220, kRate);
        BoostFilter boost;
        boost.set_level(2);
        test::SinkNode<AudioChunk> sink;
        connect<AudioChunk>(&boost, &sink);
        boost.on_data(pcm16(in, kRate));
        ASSERT_LT(samples16(test::joined_bytes(sink.chunks)).size(), in.size())
            << c.what << ": some are held";
        if (c.boost_off)
            boost.set_level(1);
        boost.on_data(c.next);
        boost.flush();
        // All of the first chunk, in its format, before anything of the next.
        size_t first = 0;
        u32 next = 0;
        for (const AudioChunk& out : sink.chunks) {
            if (first < in.size()) {
                EXPECT_EQ(out.format(), (AudioFormat{1, 16, kRate})) << c.what;
                first += out.data.size() / 2;
            } else {
                EXPECT_EQ(out.format(), c.next.format()) << c.what;
                next += out.data.size();
            }
        }
        EXPECT_EQ(first, in.size()) << c.what;
        EXPECT_EQ(next, c.next.data.size()) << c.what;
    }
}

// A sine that swells from amplitude 400 to 4000 over its first 150 ms: no peak
// in the swell dominates the louder ones after it.
std::vector<s16> swelling_sine(size_t count) {
    std::vector<s16> out = sine(count, 4000, 220, kRate, 0.5);
    const size_t swell = kRate * 15 / 100;
    for (size_t i = 0; i < swell && i < count; ++i)
        out[i] = s16(out[i] * (0.1 + 0.9 * double(i) / double(swell)));
    return out;
}

TEST(BoostFilter, FadesInFromSilenceAfterConstructionAndReset) {
    const std::vector<s16> in = swelling_sine(kRate);
    BoostFilter boost;
    boost.set_level(2);
    test::SinkNode<AudioChunk> sink;
    connect<AudioChunk>(&boost, &sink);
    boost.on_data(pcm16(in, kRate));
    const std::vector<s16> first = samples16(test::joined_bytes(sink.chunks));
    ASSERT_GT(first.size(), size_t(kRate / 2));
    // The swell comes out below the gain of 1.5 that the steady part gets.
    const size_t swell = kRate * 15 / 100;
    EXPECT_LT(largest_magnitude(first, 0, swell / 3), largest_magnitude(in, 0, swell / 3));
    EXPECT_NEAR(largest_magnitude(first, kRate / 2, first.size()), 6000, 12);

    // reset() drops the tail and forgets the last peak: the same input gives the
    // same output again, fade-in included.
    boost.reset();
    boost.flush();
    EXPECT_EQ(samples16(test::joined_bytes(sink.chunks)).size(), first.size());
    sink.chunks.clear();
    boost.on_data(pcm16(in, kRate));
    EXPECT_EQ(samples16(test::joined_bytes(sink.chunks)), first);
}

TEST(BoostFilter, MoreThanASecondWithoutDominantPeakGoesOutUnchanged) {
    // Ever-louder cycles: no peak has 100 ms around it without a louder one.
    std::vector<s16> in(size_t(kRate) * 3 / 2);
    for (size_t i = 0; i < in.size(); ++i) {
        in[i] = s16(std::lround((200 + double(i) * 0.6) *
                                std::sin(2 * 3.14159265358979 * 220 * double(i) / kRate)));
    }
    Output r = run(4, in, {in.size()}, false);
    ASSERT_FALSE(r.out.empty());
    EXPECT_LT(r.out.size(), in.size());
    for (size_t i = 0; i < r.out.size(); ++i) ASSERT_EQ(r.out[i], in[i]) << i;
}

TEST(BoostFilter, ProcessNeedsMoreThanItsLookAhead) {
    BoostFilter boost;
    boost.set_level(2);
    std::vector<s16> s = sine(4410, 4000, 220, kRate);
    struct Case {
        s32 n, rate, bytes;
    };
    const Case cases[] = {
        {0, kRate, 0}, {4410, 0, 0}, {2205, kRate, 0}, {2000, kRate, 0}, {-5, kRate, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(boost.process(s.data(), c.n, c.rate), c.bytes) << c.n << " at " << c.rate;
    // With 200 ms a stretch settles, and the last 100 ms wait.
    const s32 bytes = boost.process(s.data(), 4410, kRate);
    EXPECT_GT(bytes, 0);
    EXPECT_LE(bytes, 2 * (4410 - 2205 + 200));
}

}  // namespace
