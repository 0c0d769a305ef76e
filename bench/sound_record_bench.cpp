// The whole record chain as the document builds it, with the file microphone
// running as fast as it can: recorder, gain boost, level meter, duration
// counter, ActiveBuffer, MP3 encoder (32 kbit/s) and file writer, on 30 s of
// 22050 Hz mono. Beside it LAME alone (the encoder into nothing) on the same PCM
// in the recorder's 200 ms chunks. The "realtime" counter is seconds of audio per
// second of wall time. The recorder looks at its ten 200 ms buffers every 100 ms,
// so the chain cannot run faster than 20 times real time by design; what matters
// is that it stays far above 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "audio/devices/recorder_pcm.h"
#include "audio/mp3/encoder_mp3.h"
#include "platform/sound/wave_device.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/record_chain.h"
#include "tests/support/signals.h"
#include "tests/support/temp_device.h"

namespace {

const s32 kRate = 22050;
const s32 kSeconds = 30;

// A device with the microphone's WAV file, for the whole program.
struct Fixture {
    Fixture() : samples(test::speech_like(size_t(kRate) * kSeconds, kRate, 3)) {
        test::write_host_file(device.host("mic.wav"), test::wav_file(samples, u32(kRate)));
        platform::WaveBackendConfig config;
        config.backend = "file";
        config.options["input"] = "mic.wav";
        config.options["speed"] = "fast";
        platform::set_wave_backend(platform::make_wave_backend(config));
    }
    ~Fixture() { platform::set_wave_backend(nullptr); }
    test::TempDevice device;
    std::vector<s16> samples;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

class NullMp3 : public Consumer<Mp3Chunk> {
  public:
    void on_data(const Mp3Chunk& chunk) override { bytes += chunk.data.size(); }
    u64 bytes = 0;
};

void BM_RecordChainFromFileMicrophone(benchmark::State& state) {
    const u64 total = fixture().samples.size() * 2;
    for (auto _ : state) {
        test::RecordChain chain(L"\\bench.mp3", 32000, 2);
        {
            RecorderPCM recorder(1, kRate, 16);
            connect<AudioChunk>(&recorder, &chain.tap);
            if (!recorder.start()) {
                state.SkipWithError("the file microphone did not open");
                break;
            }
            while (chain.tap.bytes() < total && recorder.is_ok())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            connect<AudioChunk>(&recorder, nullptr);
        }
        chain.stop(60);
    }
    state.counters["realtime"] = benchmark::Counter(double(kSeconds) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordChainFromFileMicrophone)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_LameAloneOnTheSamePcm(benchmark::State& state) {
    const std::vector<s16>& samples = fixture().samples;
    const size_t chunk = size_t(RecorderPCM::buffer_size(1, kRate, 16) / 2);
    std::vector<AudioChunk> chunks;
    for (size_t at = 0; at < samples.size(); at += chunk) {
        size_t n = std::min(chunk, samples.size() - at);
        chunks.push_back(test::pcm16(
            std::vector<s16>(samples.begin() + long(at), samples.begin() + long(at + n)), kRate));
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
    state.counters["realtime"] = benchmark::Counter(double(kSeconds) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LameAloneOnTheSamePcm)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
