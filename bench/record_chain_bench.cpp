// The record chain's filters (gain boost at level 4, level meter, duration
// counter) on 60 s of 44.1 kHz mono speech-like audio in 100 ms chunks, beside a
// plain memcpy of the same bytes. The "realtime" counter is seconds of audio per
// second of work.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "audio/filters/boost_filter.h"
#include "audio/filters/duration_counter.h"
#include "audio/filters/level_meter.h"
#include "tests/support/signals.h"

namespace {

const s32 kRate = 44100;
const s32 kSeconds = 60;
const s32 kChunkFrames = kRate / 10;

std::vector<AudioChunk> chunks() {
    const std::vector<s16> samples = test::speech_like(size_t(kRate) * kSeconds, kRate, 1);
    std::vector<AudioChunk> out;
    for (size_t at = 0; at < samples.size(); at += kChunkFrames) {
        SharedBuffer data(u32(kChunkFrames * 2));
        u8* bytes = data.data();
        for (s32 i = 0; i < kChunkFrames; ++i) {
            const u16 v = u16(samples[at + size_t(i)]);
            bytes[2 * i] = u8(v & 0xff);
            bytes[2 * i + 1] = u8(v >> 8);
        }
        out.emplace_back(data, AudioFormat{1, 16, kRate});
    }
    return out;
}

class NullSink : public Consumer<AudioChunk> {
  public:
    void on_data(const AudioChunk& chunk) override { bytes += chunk.data.size(); }
    u64 bytes = 0;
};

void report(benchmark::State& state) {
    const double bytes_per_run = double(kRate) * kSeconds * 2;
    state.SetBytesProcessed(int64_t(bytes_per_run * double(state.iterations())));
    state.counters["realtime"] = benchmark::Counter(double(kSeconds) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void BM_RecordChain(benchmark::State& state) {
    const std::vector<AudioChunk> input = chunks();
    BoostFilter boost;
    LevelMeter meter(2.0);
    DurationCounter counter;
    NullSink sink;
    connect<AudioChunk>(&boost, &meter);
    connect<AudioChunk>(&meter, &counter);
    connect<AudioChunk>(&counter, &sink);
    boost.set_level(4);
    meter.set_threshold(0.05);
    for (auto _ : state) {
        for (const AudioChunk& chunk : input) boost.on_data(chunk);
        boost.flush();
        boost.reset();
        counter.reset();
    }
    benchmark::DoNotOptimize(sink.bytes);
    report(state);
}
BENCHMARK(BM_RecordChain)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
    const std::vector<AudioChunk> input = chunks();
    std::vector<u8> target(size_t(kChunkFrames) * 2);
    for (auto _ : state) {
        for (const AudioChunk& chunk : input) {
            std::memcpy(target.data(), chunk.data.bytes(), chunk.data.size());
            benchmark::ClobberMemory();
        }
    }
    report(state);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

}  // namespace
