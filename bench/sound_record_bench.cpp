// The whole record chain as the document builds it, with the file microphone
// running as fast as it can: recorder, gain boost, level meter, duration
// counter, ActiveBuffer, MP3 encoder (32 kbit/s) and file writer, on 30 s of
// 22050 Hz mono. Beside it LAME alone (the encoder into nothing) on the same PCM
// in the recorder's 200 ms chunks. The "realtime" counter is seconds of audio per
// second of wall time. The recorder looks at its ten 200 ms buffers every 100 ms,
// so the chain cannot run faster than 20 times real time by design; what matters
// is that it stays far above 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/active_buffer.h"
#include "audio/boost_filter.h"
#include "audio/duration_counter.h"
#include "audio/encoder_mp3.h"
#include "audio/file_writer_mp3.h"
#include "audio/filter.h"
#include "audio/level_meter.h"
#include "audio/recorder_pcm.h"
#include "platform/device_root.h"
#include "platform/wave_device.h"

namespace {

const s32 kRate = 22050;
const s32 kSeconds = 30;
const double kPi = 3.14159265358979323846;

std::vector<s16> voice_like(size_t count) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<s16> out(count, 0);
    for (size_t at = 0; at < count;) {
        const size_t length = size_t(kRate * (0.1 + 0.3 * uniform(random)));
        const double loud = 500 + 12000 * uniform(random);
        const double f = 120 + 400 * uniform(random);
        for (size_t i = 0; i < length && at + i < count; ++i) {
            const double envelope = std::sin(kPi * double(i) / double(length));
            out[at + i] = s16(std::lround(loud * envelope * std::sin(2 * kPi * f * double(i) / kRate)));
        }
        at += length + size_t(kRate * 0.2 * uniform(random));
    }
    return out;
}

std::string le32(u32 v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char(v >> (8 * i));
    return s;
}

// A device root with the microphone's WAV file, for the whole program.
struct Fixture {
    Fixture() {
        std::random_device seed;
        root = std::filesystem::temp_directory_path() / ("vellomir-bench-" + std::to_string(seed()));
        std::filesystem::create_directories(root);
        platform::set_device_root(root.string());
        samples = voice_like(size_t(kRate) * kSeconds);
        std::string data;
        for (s16 s : samples) {
            data += char(u16(s) & 0xFF);
            data += char(u16(s) >> 8);
        }
        std::string fmt = "fmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(kRate) + le32(kRate * 2) +
                          std::string("\x02\x00\x10\x00", 4);
        std::string body = "WAVE" + fmt + "data" + le32(u32(data.size())) + data;
        std::ofstream((root / "mic.wav").string(), std::ios::binary) << "RIFF" << le32(u32(body.size())) << body;
        platform::WaveBackendConfig config;
        config.backend = "file";
        config.options["input"] = "mic.wav";
        config.options["speed"] = "fast";
        platform::set_wave_backend(platform::make_wave_backend(config));
    }
    ~Fixture() {
        platform::set_wave_backend(nullptr);
        platform::set_device_root("");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
    std::vector<s16> samples;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

class Tap : public Filter<AudioChunk> {
public:
    void transform(AudioChunk& out, const AudioChunk& in) override {
        bytes_ += in.data.size();
        out = in;
    }
    u64 bytes() {
        Lock guard(lock());
        return bytes_;
    }

private:
    u64 bytes_ = 0;
};

class NullMp3 : public Consumer<Mp3Chunk> {
public:
    void on_data(const Mp3Chunk& chunk) override { bytes += chunk.data.size(); }
    u64 bytes = 0;
};

void BM_RecordChainFromFileMicrophone(benchmark::State& state) {
    const u64 total = fixture().samples.size() * 2;
    for (auto _ : state) {
        Tap tap;
        BoostFilter boost;
        boost.set_level(2);
        LevelMeter meter(2.0);
        DurationCounter duration;
        ActiveBuffer buffer;
        EncoderMP3 encoder(32000);
        FileWriterMP3 writer(L"\\bench.mp3", false);
        connect<AudioChunk>(&tap, &boost);
        connect<AudioChunk>(&boost, &meter);
        connect<AudioChunk>(&meter, &duration);
        connect<AudioChunk>(&duration, &buffer);
        connect<AudioChunk>(&buffer, &encoder);
        connect<Mp3Chunk>(&encoder, &writer);
        {
            RecorderPCM recorder(1, kRate, 16);
            connect<AudioChunk>(&recorder, &tap);
            if (!recorder.start()) {
                state.SkipWithError("the file microphone did not open");
                break;
            }
            while (tap.bytes() < total && recorder.is_ok()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            connect<AudioChunk>(&recorder, nullptr);
        }
        boost.flush();
        buffer.wait_until_idle(60);
        connect<AudioChunk>(&buffer, nullptr);
        encoder.finish();
        writer.finish();
        for (Producer<AudioChunk>* node : std::vector<Producer<AudioChunk>*>{&tap, &boost, &meter, &duration}) {
            connect<AudioChunk>(node, nullptr);
        }
        connect<Mp3Chunk>(&encoder, nullptr);
    }
    state.counters["realtime"] =
        benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordChainFromFileMicrophone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LameAloneOnTheSamePcm(benchmark::State& state) {
    const std::vector<s16>& samples = fixture().samples;
    const size_t chunk = size_t(RecorderPCM::buffer_size(1, kRate, 16) / 2);
    std::vector<AudioChunk> chunks;
    for (size_t at = 0; at < samples.size(); at += chunk) {
        size_t n = std::min(chunk, samples.size() - at);
        SharedBuffer data(u32(n * 2));
        u8* bytes = data.data();
        for (size_t i = 0; i < n; ++i) {
            bytes[2 * i] = u8(u16(samples[at + i]) & 0xFF);
            bytes[2 * i + 1] = u8(u16(samples[at + i]) >> 8);
        }
        chunks.emplace_back(data, AudioFormat{1, 16, kRate});
    }
    for (auto _ : state) {
        EncoderMP3 encoder(32000);
        NullMp3 sink;
        connect<Mp3Chunk>(&encoder, &sink);
        for (const AudioChunk& c : chunks) encoder.on_data(c);
        encoder.finish();
        benchmark::DoNotOptimize(sink.bytes);
        connect<Mp3Chunk>(&encoder, nullptr);
    }
    state.counters["realtime"] =
        benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LameAloneOnTheSamePcm)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
