#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>

#include "skin/render/fade_filter.h"
#include "skin/render/pixel_op.h"
#include "skin/render/rect_ops.h"
#include "skin/render/span_filter.h"
#include "skin/render/surface.h"

// The renderer's whole-screen work on a 480 x 640 surface, each reported
// beside memcpy of the same bytes (bytes_per_second compares them).
namespace {

constexpr int width = 480, height = 640;
constexpr size_t bytes = size_t(width) * height * 2;

// A picture with the colour key on an eighth of its pixels and the opaque
// flag on about half of the rest, as skin pictures have.
std::unique_ptr<Surface> picture() {
    std::unique_ptr<Surface> s = Surface::create(width, height);
    std::mt19937 rng(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s->row(y)[x] = rng() % 8 == 0 ? colour_key : u16(rng());
    return s;
}

void report(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * int64_t(bytes));
}

void BM_Memcpy(benchmark::State& state) {
    std::unique_ptr<Surface> from = picture(), to = picture();
    for (auto _ : state) {
        std::memcpy(to->pixels(), from->pixels(), bytes);
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK(BM_Memcpy);

void BM_Fill(benchmark::State& state) {
    std::unique_ptr<Surface> to = picture();
    FillFilter fill(0x1234);
    for (auto _ : state) {
        apply_filter_rect(to.get(), 0, 0, width, height, 0, 0, width, height, fill);
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK(BM_Fill);

template <typename Op>
void BM_Op(benchmark::State& state) {
    std::unique_ptr<Surface> from = picture(), to = picture();
    Op op;
    for (auto _ : state) {
        copy_rect(to.get(), 0, 0, width, height, from.get(), 0, 0, 0, 0, width, height, op);
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK_TEMPLATE(BM_Op, PixelOpCopy);
BENCHMARK_TEMPLATE(BM_Op, PixelOpKey);
BENCHMARK_TEMPLATE(BM_Op, PixelOpBlend25);
BENCHMARK_TEMPLATE(BM_Op, PixelOpBlend50);
BENCHMARK_TEMPLATE(BM_Op, PixelOpBlend75);

// The 50 % blend as a plain loop, one pixel at a time, with nothing
// vectorised: the yardstick for the operator.
__attribute__((optimize("no-tree-vectorize"))) void scalar_blend50(u16* d, const u16* s, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const u16 p = s[i];
        if (p == colour_key)
            continue;
        d[i] = (p & opaque_flag) ? p : u16(p + ((d[i] & 0xF7DF) >> 1));
    }
}

void BM_ScalarBlend50(benchmark::State& state) {
    std::unique_ptr<Surface> from = picture(), to = picture();
    for (auto _ : state) {
        for (int y = 0; y < height; ++y) scalar_blend50(to->row(y), from->row(y), width);
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK(BM_ScalarBlend50);

void BM_Fade(benchmark::State& state) {
    std::unique_ptr<Surface> to = picture();
    FadeFilter fade = make_fade_filter(int(state.range(0)));
    for (auto _ : state) {
        apply_filter_rect(to.get(), 0, 0, width, height, 0, 0, width, height, fade);
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK(BM_Fade)->Arg(128)->Arg(208);

}  // namespace
