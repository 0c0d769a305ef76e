#pragma once

// Decodes MP3 bytes with libmad, for tests that check what the encoder made.
// Header-only: only the test programs that include it link libmad (through audio).

#include <mad.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/types.h"

namespace test {

struct DecodedMp3 {
    std::vector<s16> left, right;  // right is empty for mono
    int frames = 0;
    std::vector<int> rates;      // sample rate of every frame
    std::vector<int> bit_rates;  // bits per second of every frame
    std::vector<int> channels;   // channels of every frame
    int errors = 0;              // frames libmad could not decode
};

// The size of an ID3v2 tag at the start of bytes, header included; 0 when none.
inline size_t id3v2_size(const std::string& bytes) {
    if (bytes.size() < 10 || bytes.compare(0, 3, "ID3") != 0)
        return 0;
    auto b = [&](size_t i) { return size_t(u8(bytes[i]) & 0x7F); };
    return (((b(6) * 128 + b(7)) * 128 + b(8)) * 128 + b(9)) + 10;
}

inline s16 mad_to_s16(mad_fixed_t sample) {
    sample += (1L << (MAD_F_FRACBITS - 16));
    if (sample >= MAD_F_ONE)
        sample = MAD_F_ONE - 1;
    if (sample < -MAD_F_ONE)
        sample = -MAD_F_ONE;
    return s16(sample >> (MAD_F_FRACBITS + 1 - 16));
}

// Every frame of the stream (an ID3v2 tag at the start is skipped).
inline DecodedMp3 decode_mp3(const std::string& file) {
    DecodedMp3 out;
    std::string bytes = file.substr(std::min(file.size(), id3v2_size(file)));
    bytes.append(MAD_BUFFER_GUARD, '\0');
    mad_stream stream;
    mad_frame frame;
    mad_synth synth;
    mad_stream_init(&stream);
    mad_frame_init(&frame);
    mad_synth_init(&synth);
    mad_stream_buffer(&stream, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    for (;;) {
        if (mad_frame_decode(&frame, &stream) != 0) {
            if (stream.error == MAD_ERROR_BUFLEN)
                break;
            if (MAD_RECOVERABLE(stream.error)) {
                // The guard bytes at the end are not a frame.
                if (stream.this_frame < reinterpret_cast<const unsigned char*>(bytes.data()) +
                                            bytes.size() - MAD_BUFFER_GUARD) {
                    if (stream.error != MAD_ERROR_LOSTSYNC)
                        ++out.errors;
                }
                continue;
            }
            break;
        }
        mad_synth_frame(&synth, &frame);
        ++out.frames;
        out.rates.push_back(int(frame.header.samplerate));
        out.bit_rates.push_back(int(frame.header.bitrate));
        out.channels.push_back(MAD_NCHANNELS(&frame.header));
        for (unsigned i = 0; i < synth.pcm.length; ++i) {
            out.left.push_back(mad_to_s16(synth.pcm.samples[0][i]));
            if (synth.pcm.channels == 2)
                out.right.push_back(mad_to_s16(synth.pcm.samples[1][i]));
        }
    }
    mad_synth_finish(&synth);
    mad_frame_finish(&frame);
    mad_stream_finish(&stream);
    return out;
}

// Root mean square of samples[from, to).
inline double rms(const std::vector<s16>& samples, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// The frequency of a steady tone in samples[from, to) from its rising zero crossings.
inline double tone_hertz(const std::vector<s16>& samples, size_t from, size_t to, int rate) {
    size_t first = 0, last = 0;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    return double(crossings - 1) * rate / double(last - first);
}

}  // namespace test
