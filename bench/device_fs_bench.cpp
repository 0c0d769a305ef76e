// Cost of finding device names on the host, and of small buffered writes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/buffered_streams.h"
#include "core/files/file.h"
#include "platform/device/device_fs.h"
#include "tests/support/temp_device.h"

namespace {

void BM_HostPathExactCase(benchmark::State& state) {
    test::TempDevice device;
    device.add_recordings(static_cast<int>(state.range(0)));
    std::string host;
    for (auto _ : state) {
        (void)platform::host_path(L"\\My Documents\\My Tallumo\\Record 7.mp3", &host);
        benchmark::DoNotOptimize(host);
    }
}
BENCHMARK(BM_HostPathExactCase)->Arg(10)->Arg(2000);

void BM_HostPathOtherCase(benchmark::State& state) {
    test::TempDevice device;
    device.add_recordings(static_cast<int>(state.range(0)));
    std::string host;
    for (auto _ : state) {
        (void)platform::host_path(L"\\my documents\\my tallumo\\record 7.MP3", &host);
        benchmark::DoNotOptimize(host);
    }
}
BENCHMARK(BM_HostPathOtherCase)->Arg(10)->Arg(2000);

// The tag writer's pattern: many writes of a few bytes through a 4096-byte buffer.
void BM_BufferedSmallWrites(benchmark::State& state) {
    test::TempDevice device;
    device.add_recordings(0);
    File file(L"\\Temp\\tag.bin", FILE_CREATE);
    const char bytes[10] = "ID3frame!";
    for (auto _ : state) {
        BufferedWriter writer(&file, 4096);
        for (int i = 0; i < 1000; ++i) (void)writer.write(bytes, sizeof bytes);
        (void)writer.flush();
        (void)file.seek(0);
    }
    state.SetBytesProcessed(state.iterations() * 1000 * static_cast<long>(sizeof bytes));
}
BENCHMARK(BM_BufferedSmallWrites);

}  // namespace
