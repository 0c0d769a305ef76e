#pragma once

// Checks on decoded sound for the reader and decoder tests: pulling a producer
// to its end, the pitch of a run of samples, the samples of a 16-bit WAV file,
// and the signal-to-noise ratio of a decode against its original.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"
#include "core/base/types.h"
#include "tests/support/audio_nodes.h"

namespace test {

struct Pulled {
    std::vector<s16> samples;  // interleaved
    AudioFormat format;        // of the first chunk
    size_t chunks = 0;
    bool one_format = true;  // every chunk had the first one's format
    bool ended = false;      // an empty chunk came before the limit
    s32 largest_frames = 0;  // the most frames one chunk held
};

// Pulls chunks of at most max_frames until the empty chunk, or at most limit chunks.
inline Pulled pull_all(Producer<AudioChunk>& from, s32 max_frames, size_t limit = 100000) {
    Pulled out;
    for (size_t i = 0; i < limit; ++i) {
        AudioChunk chunk;
        from.get_data(chunk, max_frames);
        if (chunk.empty()) {
            out.ended = true;
            break;
        }
        if (out.chunks == 0)
            out.format = chunk.format();
        else if (chunk.format() != out.format)
            out.one_format = false;
        ++out.chunks;
        out.largest_frames = std::max(out.largest_frames, chunk.frames());
        std::vector<s16> s = samples16(chunk);
        out.samples.insert(out.samples.end(), s.begin(), s.end());
    }
    return out;
}

// The first count interleaved samples, pulled in chunks of at most max_frames;
// fewer when the stream ends first.
inline std::vector<s16> pull_samples(Producer<AudioChunk>& from, s32 max_frames, size_t count) {
    std::vector<s16> out;
    while (out.size() < count) {
        AudioChunk chunk;
        from.get_data(chunk, max_frames);
        if (chunk.empty())
            break;
        std::vector<s16> s = samples16(chunk);
        out.insert(out.end(), s.begin(), s.end());
    }
    out.resize(std::min(out.size(), count));
    return out;
}

// One channel of interleaved samples.
inline std::vector<s16> channel(const std::vector<s16>& samples, int channels, int which) {
    std::vector<s16> out;
    for (size_t i = size_t(which); i < samples.size(); i += size_t(channels))
        out.push_back(samples[i]);
    return out;
}

// The pitch of a mono run of samples from its rising zero crossings; 0 when
// fewer than two.
inline double pitch_hz(const std::vector<s16>& samples, s32 rate) {
    std::vector<double> crossings;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            double fraction = double(-samples[i - 1]) / double(samples[i] - samples[i - 1]);
            crossings.push_back(double(i - 1) + fraction);
        }
    }
    if (crossings.size() < 2)
        return 0.0;
    return double(rate) * double(crossings.size() - 1) / (crossings.back() - crossings.front());
}

// The 16-bit samples of a canonical PCM WAV file's "data" chunk; empty when none.
inline std::vector<s16> wav_samples(const std::string& file) {
    size_t at = 12;
    while (at + 8 <= file.size()) {
        u32 size = u32(u8(file[at + 4])) | u32(u8(file[at + 5])) << 8 |
                   u32(u8(file[at + 6])) << 16 | u32(u8(file[at + 7])) << 24;
        if (file.compare(at, 4, "data") == 0) {
            size_t n = std::min<size_t>(size, file.size() - at - 8);
            return samples16(reinterpret_cast<const u8*>(file.data() + at + 8), u32(n));
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// Signal-to-noise ratio in dB of decoded against original, at the lag (within
// max_lag samples either way) where they match best.
inline double snr_db(const std::vector<s16>& original, const std::vector<s16>& decoded,
                     int max_lag) {
    double best = -1e9;
    for (int lag = -max_lag; lag <= max_lag; ++lag) {
        double signal = 0, noise = 0;
        for (size_t i = 0; i < original.size(); ++i) {
            long j = long(i) + lag;
            if (j < 0 || size_t(j) >= decoded.size())
                continue;
            signal += double(original[i]) * original[i];
            double d = double(original[i]) - decoded[size_t(j)];
            noise += d * d;
        }
        if (signal > 0 && noise > 0)
            best = std::max(best, 10.0 * std::log10(signal / noise));
        else if (signal > 0)
            best = 200.0;
    }
    return best;
}

}  // namespace test
