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
    // clang-format off
    const Case cases[] = {{1, 1},
                          {0, 1},
                          {-3, 1},
                          {2, 2},
                          {4, 4},
                          {8, 8}};
    // clang-format on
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
    // clang-format off
    const Row rows[] = {
        {1, 0, 0},
        {1, 100, 16384},
        {1, 750, 16384},
        {1, 2000, 11264},
        {1, 30000, 16384},
        {1, 32768, 16384},
        {2, 1000, 16384},
        {2, -1000, 16384},
        {2, 2000, 16384},
        {2, 4000, 24576},
        {2, -4000, 24576},
        {2, 16000, 30720},
        {2, 32768, 16384},
        {2, 0, 0},
        {4, 4000, 40960},
        {4, 9000, 54613},
        {4, 32768, 16384},
        {8, 1999, 16384},
        {8, 5500, 89367},
        {8, 32768, 16384},
    };
    // clang-format on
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
    // clang-format off
    const Case cases[] = {{2, 4000, 6000},
                          {4, 4000, 10000},
                          {8, 4000, 18000},
                          {2, 16000, 30000}};
    // clang-format on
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
    // clang-format off
    const Case cases[] = {
        {2, {2205}},
        {4, {4410, 100, 7, 30000}},
        {8, {441, 1}},
        {4, {60000}},
        {8, {1000, 3000}},
    };
    // clang-format on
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
    // clang-format off
    const Case cases[] = {
        {0, kRate, 0},
        {4410, 0, 0},
        {2205, kRate, 0},
        {2000, kRate, 0},
        {-5, kRate, 0}};
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(boost.process(s.data(), c.n, c.rate), c.bytes) << c.n << " at " << c.rate;
    // With 200 ms a stretch settles, and the last 100 ms wait.
    const s32 bytes = boost.process(s.data(), 4410, kRate);
    EXPECT_GT(bytes, 0);
    EXPECT_LE(bytes, 2 * (4410 - 2205 + 200));
}

// The work of process() written as plainly as it can be: every magnitude taken
// afresh, the 100 ms around a peak searched one distance at a time. The node's
// own work must give the same bytes and the same count handed on.
struct ReferenceBoost {
    const BoostFilter& curve;  // only its gain_for
    s32 previous_peak = 0;

    static s32 mag(s32 v) { return v < 0 ? -v : v; }
    static bool zero_crossing(const s16* s, s32 i) { return s32(s[i - 1]) * s32(s[i]) <= 0; }
    static s16 store(s64 v) { return s16(std::clamp<s64>(v, -32768, 32767)); }

    s32 process(s16* s, s32 n, s32 rate) {
        if (n <= 0 || rate <= 0)
            return 0;
        const s32 w = rate / 10;
        const s32 limit = n - w;
        if (limit <= 0)
            return 0;
        s32 position = 0, start = 0, best_length = 0, best_end = 0, best_peak = previous_peak;
        for (;;) {
            bool found = false;
            s32 z = 0, p = 0;
            while (start < limit && start + 1 < n) {
                z = start + 1;
                while (z < n && !zero_crossing(s, z)) ++z;
                if (z >= n)
                    break;
                p = start;
                for (s32 i = start + 1; i < std::min(z, limit); ++i)
                    if (mag(s[i]) > mag(s[p]))
                        p = i;
                if (s[p] == 0) {
                    start = z;
                    continue;
                }
                s32 k = 1;
                while (k < w && !(p - k >= position && mag(s[p - k]) > mag(s[p])) &&
                       !(p + k < n && mag(s[p + k]) > mag(s[p])))
                    ++k;
                if (k >= best_length) {
                    best_length = k;
                    best_end = z;
                    best_peak = s[p];
                }
                if (k < w) {
                    start = z;
                    continue;
                }
                found = true;
                break;
            }
            if (!found)
                break;
            const s32 peak = s[p];
            const s64 g_new = curve.gain_for(peak), g_old = curve.gain_for(previous_peak);
            const s32 end = z >= n - 1 ? n : z;
            auto constant = [&](s32 from, s32 to, s64 g) {
                for (s32 i = from; i < to; ++i) s[i] = store(g * s[i] / 16384);
            };
            auto fade = [&](s32 from, s32 to) {
                const s64 length = to - from;
                for (s64 i = 0; i < length; ++i)
                    s[from + i] =
                        store((g_new * i + g_old * (length - i)) * s[from + i] / (length * 16384));
            };
            if (mag(previous_peak) < mag(peak)) {
                s32 c = start;
                for (s32 i = position + 1; i < start && mag(s[i]) <= mag(previous_peak); ++i)
                    if (zero_crossing(s, i))
                        c = i;
                fade(position, c);
                constant(c, end, g_new);
            } else {
                s32 c = position;
                for (s32 j = start - 1; j > position && mag(s[j]) <= mag(peak); --j)
                    if (zero_crossing(s, j))
                        c = j;
                constant(position, c, g_old);
                fade(c, start);
                constant(start, end, g_new);
            }
            previous_peak = peak;
            position = start = end;
            if (end >= limit)
                break;
        }
        if (position > 0)
            return position * 2;
        if (n > rate) {
            if (best_end == 0)
                return n * 2;
            if (mag(previous_peak) < mag(best_peak))
                previous_peak = best_peak;
            return best_end * 2;
        }
        return 0;
    }
};

TEST(BoostFilter, ProcessGivesWhatThePlainWorkGives) {
    std::mt19937 random(5);
    auto noise = [&](size_t count, s32 amplitude) {
        std::uniform_int_distribution<s32> d(-amplitude, amplitude);
        std::vector<s16> out(count);
        for (s16& x : out) x = s16(d(random));
        return out;
    };
    auto swell = [](size_t count, s32 rate) {  // ever louder: few dominant peaks
        std::vector<s16> out(count);
        for (size_t i = 0; i < count; ++i)
            out[i] = s16(std::lround((200 + double(i) * 0.6) *
                                     std::sin(2 * 3.14159265358979 * 220 * double(i) / rate)));
        return out;
    };
    auto bursts = [&](size_t count, s32 rate) {  // loud clicks in a quiet sine, with silence
        std::vector<s16> out = sine(count, 1500, 330, rate);
        for (size_t at = 0; at + 50 < count; at += 3001)
            for (size_t i = 0; i < 40; ++i) out[at + i] = s16(out[at + i] >= 0 ? 32000 : -32767);
        for (size_t i = count / 3; i < count / 2; ++i) out[i] = 0;
        return out;
    };
    // Stretches of random lengths and a few loudness steps: ties between
    // magnitudes, long stretches without a crossing, sudden jumps and silence.
    auto blocks = [&](size_t count, int longest = 3000, int steps = 8) {
        std::uniform_int_distribution<int> length(1, longest), step(0, steps), coin(0, 3);
        std::vector<s16> out;
        s32 sign = 1;
        while (out.size() < count) {
            const size_t n = size_t(length(random));
            const s32 level = step(random) * (28000 / steps);
            if (coin(random) != 0)
                sign = -sign;
            for (size_t i = 0; i < n && out.size() < count; ++i)
                out.push_back(s16(std::clamp(sign * (level - s32(i % 7) * 60), -32768, 32767)));
        }
        return out;
    };
    struct Case {
        const char* what;
        std::vector<s16> in;
        s32 rate;
        std::vector<size_t> sizes;
    };
    // Each chunk one stretch whose sign turns on its very last sample.
    std::vector<s16> turning_last(4 * 4410);
    for (size_t i = 0; i < turning_last.size(); ++i) {
        const bool odd = (i / 4410) % 2 != 0, last = i % 4410 == 4409;
        turning_last[i] = s16(odd != last ? -2500 : 2500);
    }
    std::vector<s16> louder_then_steady = swell(size_t(kRate) * 3 / 2, kRate);
    const std::vector<s16> steady = sine(kRate, 9000, 220, kRate);
    louder_then_steady.insert(louder_then_steady.end(), steady.begin(), steady.end());
    const std::vector<Case> cases = {
        {"blocks", blocks(3 * kRate), kRate, {2205}},
        {"blocks, long chunks", blocks(4 * kRate), kRate, {30000, 5000}},
        {"blocks, small chunks", blocks(2 * kRate), kRate, {441, 3, 1000}},
        {"blocks at 8000", blocks(3 * 8000), 8000, {1600}},
        {"short blocks, few steps", blocks(3 * kRate, 600, 3), kRate, {2205, 4410}},
        {"long blocks, few steps", blocks(4 * kRate, 5000, 2), kRate, {4410}},
        {"ever louder, then steady", louder_then_steady, kRate, {4410}},
        {"crossing on the last sample", turning_last, kRate, {4410}},
        {"speech", speech(4 * kRate, 3), kRate, {2205}},
        {"speech, odd chunks", speech(4 * kRate, 9), kRate, {4410, 100, 7, 30000}},
        {"sine 4000", sine(2 * kRate, 4000, 220, kRate), kRate, {4410}},
        {"swelling sine", swelling_sine(2 * kRate), kRate, {2205}},
        {"ever louder", swell(2 * kRate, kRate), kRate, {kRate * 2}},
        {"noise", noise(kRate, 20000), kRate, {3000}},
        {"quiet noise", noise(kRate, 600), kRate, {1000}},
        {"clicks", bursts(2 * 8000, 8000), 8000, {800}},
        {"speech at 44100", test::speech_like(3 * 44100, 44100, 4), 44100, {8820}},
    };
    for (s32 level : {2, 4, 8}) {
        for (const Case& c : cases) {
            BoostFilter boost;
            boost.set_level(level);
            ReferenceBoost plain{boost};
            std::vector<s16> held;
            size_t at = 0;
            for (size_t call = 0; at < c.in.size(); ++call) {
                const size_t count = std::min(c.sizes[call % c.sizes.size()], c.in.size() - at);
                std::vector<s16> work = held;
                work.insert(work.end(), c.in.begin() + long(at), c.in.begin() + long(at + count));
                at += count;
                std::vector<s16> expected = work;
                const s32 n = s32(work.size());
                const s32 done = boost.process(work.data(), n, c.rate);
                ASSERT_EQ(done, plain.process(expected.data(), n, c.rate))
                    << c.what << ", boost " << level << ", call " << call;
                ASSERT_EQ(work, expected) << c.what << ", boost " << level << ", call " << call;
                held.assign(work.begin() + done / 2, work.end());
            }
        }
    }
}

}  // namespace
