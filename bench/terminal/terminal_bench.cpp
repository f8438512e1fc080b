// The terminal backend's costs while an orbit is drawn: the check at every plotted point, and
// turning the orbit screen into symbols at each redraw (the pixels change between redraws).

#include <benchmark/benchmark.h>

#include <cmath>

#include "backends/terminal/orbit_render.hpp"
#include "screen/redraw_pacer.hpp"

namespace {

using backends::terminal::GraphicsMode;
using backends::terminal::OrbitRender;
using screen::kGraphicsHeight_px;
using screen::kWidth_px;
using screen::Pixels;

// An ellipse of one-pixel points, like a periodic orbit.
Pixels orbit_pixels() {
    Pixels pixels{};
    for (int i = 0; i < 4000; ++i) {
        const double angle = i * 2.0 * M_PI / 4000;
        const int x = static_cast<int>(320 + 250 * std::cos(angle));
        const int y = static_cast<int>(240 + 180 * std::sin(angle));
        pixels[y * kWidth_px + x] = 15;
    }
    return pixels;
}

void BM_PacerCheck(benchmark::State& state) {
    screen::RedrawPacer<> pacer(std::chrono::milliseconds(33));
    for (auto _ : state) {
        benchmark::DoNotOptimize(pacer.due());
    }
}
BENCHMARK(BM_PacerCheck);

void BM_Symbols(benchmark::State& state) {
    OrbitRender render(static_cast<GraphicsMode>(state.range(0)), 8, 16);
    Pixels pixels = orbit_pixels();
    int i = 0;
    for (auto _ : state) {
        pixels[(i++ % kGraphicsHeight_px) * kWidth_px + 5] ^= 15;
        benchmark::DoNotOptimize(render.symbols(pixels).data());
    }
}
BENCHMARK(BM_Symbols)
    ->Arg(static_cast<int>(GraphicsMode::Braille))
    ->Arg(static_cast<int>(GraphicsMode::Blocks))
    ->Arg(static_cast<int>(GraphicsMode::Ascii))
    ->Unit(benchmark::kMillisecond);

void BM_SixelImage(benchmark::State& state) {
    OrbitRender render(GraphicsMode::Sixels, 8, 16);
    Pixels pixels = orbit_pixels();
    int i = 0;
    for (auto _ : state) {
        pixels[(i++ % kGraphicsHeight_px) * kWidth_px + 5] ^= 15;
        benchmark::DoNotOptimize(render.image(pixels).data());
    }
}
BENCHMARK(BM_SixelImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
