#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/registry/registry.h"
#include "tests/support/temp_device.h"

namespace {

const std::wstring kDorv = L"HKEY_CURRENT_USER\\Software\\DORV";

// The log reads its switch before every line.
void BM_ReadLogSwitch(benchmark::State& state) {
    test::TempDevice device;
    (void)os::reg_set_dword(kDorv, L"Log", 1);
    for (auto _ : state) {
        u32 value = 0;
        benchmark::DoNotOptimize(os::reg_get_dword(kDorv, L"Log", &value));
    }
}
BENCHMARK(BM_ReadLogSwitch);

// A setting that changes: every write publishes the whole file.
void BM_WriteSetting(benchmark::State& state) {
    test::TempDevice device;
    for (int i = 0; i < state.range(0); ++i)
        (void)os::reg_set_string(kDorv + L"\\Filler", L"v" + std::to_wstring(i),
                                 L"some setting text");
    u32 n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(os::reg_set_dword(kDorv, L"Volume", ++n));
}
BENCHMARK(BM_WriteSetting)->Arg(10)->Arg(1000);

}  // namespace
