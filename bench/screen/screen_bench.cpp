// Plotting 10^6 points through Screen::pset on the headless backend, as a long integration does,
// and circles of radius 2, 200 and 10^12 pixels: the last must cost about as much as the others,
// since a circle's cost is bounded by the screen, not by its circumference.

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

#include "backends/headless/headless_backend.hpp"
#include "screen/screen.hpp"

namespace {

struct GraphicsScreen {
    GraphicsScreen() : backend({}), screen(backend) {
        screen.enter_graphics();
        screen.window(-1.25F, -1.25F, 1.25F, 1.25F);
    }
    backends::headless::HeadlessBackend backend;
    screen::Screen screen;
};

void BM_Plot1e6Points(benchmark::State& state) {
    GraphicsScreen g;
    constexpr int kPoints = 1'000'000;
    // A spiral over the whole window, some of it off the surface.
    std::vector<std::pair<double, double>> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double t = i * 1e-4;
        const double r = 1.5 * i / kPoints;
        points.emplace_back(r * std::cos(t), r * std::sin(t));
    }
    for (auto _ : state) {
        for (const auto& [x, y] : points) {
            g.screen.pset(x, y);
        }
        benchmark::DoNotOptimize(g.screen.frame().pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Plot1e6Points)->Unit(benchmark::kMillisecond);

// Radius in pixels: the window's sy is 191.6 pixels per unit.
void BM_Circle(benchmark::State& state) {
    GraphicsScreen g;
    const auto radius_px = static_cast<double>(state.range(0));
    const auto r = static_cast<float>(radius_px / 191.6);
    for (auto _ : state) {
        g.screen.circle(0.0, 0.0, r);
        benchmark::DoNotOptimize(g.screen.frame().pixels.data());
    }
}
BENCHMARK(BM_Circle)->Arg(2)->Arg(200)->Arg(1'000'000'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
