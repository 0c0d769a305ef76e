// Throughput of a recording's last two nodes: 60 s of 44.1 kHz mono through
// EncoderMP3 and FileWriterMP3 into a file, beside the lame command-line encoder
// on the same PCM at the same bit rate. The chain should add almost nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/mp3/encoder_mp3.h"
#include "audio/mp3/file_writer_mp3.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_device.h"

namespace {

namespace fs = std::filesystem;

constexpr int rate = 44100;
constexpr int seconds = 60;
constexpr int bit_rate = 64000;

// A speech-like signal: two tones that drift, with some noise.
const std::vector<s16>& pcm() {
    static const std::vector<s16> samples = [] {
        std::vector<s16> out(size_t(rate) * seconds);
        unsigned noise = 12345;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / rate;
            noise = noise * 1103515245u + 12345u;
            double v = 6000 * std::sin(2 * M_PI * (300 + 50 * std::sin(t)) * t) +
                       3000 * std::sin(2 * M_PI * 1700 * t) + double(int(noise >> 20) - 2048);
            out[i] = s16(v);
        }
        return out;
    }();
    return samples;
}

void BM_EncoderAndWriterChain(benchmark::State& state) {
    test::TempDevice device;
    const std::vector<s16>& samples = pcm();
    // The recorder hands on 0.1 s at a time.
    const size_t step = rate / 10;
    std::vector<AudioChunk> chunks;
    for (size_t at = 0; at < samples.size(); at += step) {
        SharedBuffer data(u32(step * 2), samples.data() + at);
        chunks.emplace_back(data, AudioFormat{1, 16, rate});
    }
    s64 file_bytes = 0;
    for (auto _ : state) {
        EncoderMP3 encoder(bit_rate);
        FileWriterMP3 writer(L"\\chain.mp3", false);
        connect<Mp3Chunk>(&encoder, &writer);
        for (const AudioChunk& chunk : chunks) encoder.on_data(chunk);
        encoder.finish();
        if (!writer.finish())
            state.SkipWithError("the writer failed");
        file_bytes = writer.bytes_written();
        connect<Mp3Chunk>(&encoder, nullptr);
    }
    state.SetBytesProcessed(state.iterations() * s64(samples.size() * 2));
    state.counters["audio_x_realtime"] = benchmark::Counter(
        double(seconds) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["mp3_bytes"] = double(file_bytes);
}
BENCHMARK(BM_EncoderAndWriterChain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_LameCommandLine(benchmark::State& state) {
    test::TempDevice device;
    const std::vector<s16>& samples = pcm();
    const std::string raw = device.root() + "/in.raw";
    const std::string mp3 = device.root() + "/lame.mp3";
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 2));
    for (auto _ : state) {
        int code = test::run_program({"lame", "--quiet", "-r", "-s", "44.1", "-m", "m",
                                      "--bitwidth", "16", "--signed", "--little-endian", "-b",
                                      std::to_string(bit_rate / 1000), raw, mp3});
        if (code != 0) {
            state.SkipWithError("lame could not be run");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * s64(samples.size() * 2));
    state.counters["audio_x_realtime"] = benchmark::Counter(
        double(seconds) * double(state.iterations()), benchmark::Counter::kIsRate);
    std::error_code error;
    state.counters["mp3_bytes"] = double(fs::file_size(mp3, error));
}
BENCHMARK(BM_LameCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
