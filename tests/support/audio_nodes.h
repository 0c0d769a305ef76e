#pragma once

#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"
#include "core/threads/critical_section.h"

// Small audio nodes for tests: a source that hands out scripted chunks, a sink
// that keeps what it is given, and makers of 16-bit and 8-bit PCM.
namespace test {

// Hands out its queued chunks one per get_data (the empty chunk when none are
// left) and remembers the amounts it was asked for. push_all() pushes them.
template <class T>
class SourceNode : public Producer<T> {
  public:
    void add(const T& chunk) { queue.push_back(chunk); }

    void get_data(T& out, s32 max_frames) override {
        asked.push_back(max_frames);
        if (queue.empty()) {
            out = T();
            return;
        }
        out = queue.front();
        queue.pop_front();
    }

    void push_all() {
        while (!queue.empty()) {
            T chunk = queue.front();
            queue.pop_front();
            push<T>(this, chunk);
        }
    }

    std::deque<T> queue;
    std::vector<s32> asked;
};

// Keeps every chunk it is given, under its own lock.
template <class T>
class SinkNode : public Consumer<T> {
  public:
    void on_data(const T& chunk) override {
        Lock guard(this->lock());
        chunks.push_back(chunk);
    }

    std::vector<T> chunks;
};

// The bytes of every chunk a sink was given, one after the other.
template <class T>
std::vector<u8> joined_bytes(const std::vector<T>& chunks) {
    std::vector<u8> bytes;
    for (const T& chunk : chunks) {
        bytes.insert(bytes.end(), chunk.data.bytes(), chunk.data.bytes() + chunk.data.size());
    }
    return bytes;
}

// 16-bit samples of a chunk (or any little-endian byte run).
inline std::vector<s16> samples16(const u8* bytes, u32 size) {
    std::vector<s16> out(size / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = s16(u16(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    return out;
}
inline std::vector<s16> samples16(const AudioChunk& chunk) {
    return samples16(chunk.data.bytes(), chunk.data.size());
}
inline std::vector<s16> samples16(const std::vector<u8>& bytes) {
    return samples16(bytes.data(), u32(bytes.size()));
}

// A chunk of 16-bit samples (interleaved when channels > 1).
inline AudioChunk pcm16(const std::vector<s16>& samples, s32 rate, s32 channels = 1) {
    SharedBuffer data(u32(samples.size() * 2));
    u8* out = data.data();
    for (size_t i = 0; i < samples.size(); ++i) {
        out[2 * i] = u8(u16(samples[i]) & 0xff);
        out[2 * i + 1] = u8(u16(samples[i]) >> 8);
    }
    return AudioChunk(data, AudioFormat{channels, 16, rate});
}

// A chunk of unsigned 8-bit samples.
inline AudioChunk pcm8(const std::vector<u8>& samples, s32 rate, s32 channels = 1) {
    return AudioChunk(SharedBuffer(u32(samples.size()), samples.data()),
                      AudioFormat{channels, 8, rate});
}

// count samples of a sine of the given amplitude and frequency.
inline std::vector<s16> sine(size_t count, double amplitude, double hertz, s32 rate,
                             double phase = 0.0) {
    std::vector<s16> out(count);
    for (size_t i = 0; i < count; ++i) {
        out[i] = s16(std::lround(
            amplitude * std::sin(phase + 2.0 * 3.14159265358979323846 * hertz * double(i) / rate)));
    }
    return out;
}

}  // namespace test
