#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "platform/display/main_window.h"
#include "platform/display/pixel_buffer.h"
#include "platform/messages/message_queue.h"

// Putting one 240 x 320 frame into the window at scale 1 and 2 on SDL's dummy
// driver, each beside its anchor: a plain loop that turns the same RGB565
// pixels into 32-bit RGB888 ones, one by one, for every pixel the window
// shows (at scale 2 each frame pixel four times). Compare the times of
// BM_Present/S and BM_ConvertLoop<S>.
namespace {

using namespace platform;

constexpr int width = 240, height = 320;

PixelBuffer frame() {
    PixelBuffer b(width, height);
    std::mt19937 rng(7);
    for (int i = 0; i < width * height; ++i) b.pixels()[i] = static_cast<std::uint16_t>(rng());
    return b;
}

template <int scale>
void BM_ConvertLoop(benchmark::State& state) {
    const PixelBuffer from = frame();
    const int out_w = width * scale, out_h = height * scale;
    std::vector<std::uint32_t> to(static_cast<std::size_t>(out_w) * out_h);
    for (auto _ : state) {
        std::uint32_t* out = to.data();
        for (int y = 0; y < out_h; ++y) {
            const std::uint16_t* row = from.pixels() + (y / scale) * width;
            for (int x = 0; x < out_w; ++x) {
                const std::uint32_t p = row[x / scale];
                const std::uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
                *out++ = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
            }
        }
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK_TEMPLATE(BM_ConvertLoop, 1);
BENCHMARK_TEMPLATE(BM_ConvertLoop, 2);

void BM_Present(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const int scale = static_cast<int>(state.range(0));
    const PixelBuffer from = frame();
    WindowId target = create_window(L"bench", [](const Message&) { return std::intptr_t{0}; });
    {
        std::unique_ptr<MainWindow> window =
            MainWindow::create(L"Vellomir", width, height, target, scale);
        if (!window) {
            state.SkipWithError("no window");
            (void)destroy_window(target);
            return;
        }
        for (auto _ : state) {
            if (!window->present(from)) {
                state.SkipWithError("present failed");
                break;
            }
            benchmark::ClobberMemory();
        }
    }
    (void)destroy_window(target);
}
BENCHMARK(BM_Present)->Arg(1)->Arg(2);

}  // namespace
