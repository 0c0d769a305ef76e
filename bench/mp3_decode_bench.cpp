// Throughput of the MP3 play chain: 60 s of 44.1 kHz stereo MP3 through
// FileReaderMP3 and DecoderMP3 as the player pulls it, beside libmad alone on
// the same bytes held in memory (decode, synthesis and a plain 16-bit
// conversion). The reader and the node should add little to libmad's own work.
#include <mad.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/mp3/decoder_mp3.h"
#include "audio/mp3/encoder_mp3.h"
#include "audio/mp3/file_reader_mp3.h"
#include "tests/support/temp_device.h"

namespace {

constexpr int rate = 44100;
constexpr int seconds = 60;

// 60 s of stereo music-like sound coded by our encoder at 128 kbit/s.
const std::string& mp3_bytes() {
    static const std::string bytes = [] {
        EncoderMP3 encoder(128000);
        struct Sink : Consumer<Mp3Chunk> {
            void on_data(const Mp3Chunk& c) override {
                out.append(reinterpret_cast<const char*>(c.data.bytes()), c.data.size());
            }
            std::string out;
        } sink;
        connect<Mp3Chunk>(&encoder, &sink);
        const size_t step = rate / 10;
        std::vector<s16> samples(step * 2);
        unsigned noise = 12345;
        for (size_t at = 0; at < size_t(rate) * seconds; at += step) {
            for (size_t i = 0; i < step; ++i) {
                double t = double(at + i) / rate;
                noise = noise * 1103515245u + 12345u;
                double v = 6000 * std::sin(2 * M_PI * 220 * t) +
                           3000 * std::sin(2 * M_PI * 1330 * t) + double(int(noise >> 20) - 2048);
                samples[2 * i] = s16(v);
                samples[2 * i + 1] = s16(v * 0.7 + 2000 * std::sin(2 * M_PI * 3100 * t));
            }
            SharedBuffer data(u32(samples.size() * 2), samples.data());
            encoder.on_data(AudioChunk(data, AudioFormat{2, 16, rate}));
        }
        encoder.finish();
        connect<Mp3Chunk>(&encoder, nullptr);
        return sink.out;
    }();
    return bytes;
}

void report(benchmark::State& state, size_t samples) {
    state.SetBytesProcessed(s64(state.iterations()) * s64(mp3_bytes().size()));
    state.counters["x_realtime"] = benchmark::Counter(double(seconds) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    state.counters["samples"] = double(samples);
}

void BM_ReaderAndDecoderMP3(benchmark::State& state) {
    test::TempDevice device;
    test::write_host_file(device.host("My Documents/bench.mp3"), mp3_bytes());
    size_t samples = 0;
    for (auto _ : state) {
        FileReaderMP3 reader(L"\\My Documents\\bench.mp3");
        DecoderMP3 decoder;
        connect<Mp3Chunk>(&reader, &decoder);
        samples = 0;
        for (;;) {
            AudioChunk out;
            // The player's buffers hold 4096 frames.
            decoder.get_data(out, 4096);
            if (out.empty())
                break;
            samples += out.data.size() / 2;
        }
        connect<Mp3Chunk>(&reader, nullptr);
        benchmark::DoNotOptimize(samples);
    }
    report(state, samples);
}
BENCHMARK(BM_ReaderAndDecoderMP3)->Unit(benchmark::kMillisecond);

s16 scale(mad_fixed_t sample) {
    sample += (1L << (MAD_F_FRACBITS - 16));
    if (sample >= MAD_F_ONE)
        sample = MAD_F_ONE - 1;
    else if (sample < -MAD_F_ONE)
        sample = -MAD_F_ONE;
    return s16(sample >> (MAD_F_FRACBITS + 1 - 16));
}

void BM_LibmadAlone(benchmark::State& state) {
    std::string bytes = mp3_bytes();
    bytes.append(MAD_BUFFER_GUARD, '\0');
    std::vector<s16> pcm(1152 * 2);
    size_t samples = 0;
    for (auto _ : state) {
        mad_stream stream;
        mad_frame frame;
        mad_synth synth;
        mad_stream_init(&stream);
        mad_frame_init(&frame);
        mad_synth_init(&synth);
        mad_stream_buffer(&stream, reinterpret_cast<const unsigned char*>(bytes.data()),
                          bytes.size());
        samples = 0;
        for (;;) {
            if (mad_frame_decode(&frame, &stream) != 0) {
                if (stream.error == MAD_ERROR_BUFLEN)
                    break;
                if (MAD_RECOVERABLE(stream.error))
                    continue;
                break;
            }
            mad_synth_frame(&synth, &frame);
            const mad_pcm& p = synth.pcm;
            for (unsigned i = 0; i < p.length; ++i) {
                for (unsigned ch = 0; ch < p.channels; ++ch)
                    pcm[i * p.channels + ch] = scale(p.samples[ch][i]);
            }
            samples += p.length * p.channels;
            benchmark::DoNotOptimize(pcm.data());
        }
        mad_frame_finish(&frame);
        mad_stream_finish(&stream);
    }
    report(state, samples);
}
BENCHMARK(BM_LibmadAlone)->Unit(benchmark::kMillisecond);

}  // namespace
