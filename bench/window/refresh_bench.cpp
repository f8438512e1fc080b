// The window backend's share of a long drawing, on SDL's dummy driver (set explicitly): one
// refresh call, as made at every plot, averaged over many calls, so that the periodic event pump
// and present are in the figure; 10^6 points plotted through the screen into the window; and one
// forced present of a changed frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "backends/window/presenter.hpp"
#include "backends/window/window_backend.hpp"
#include "screen/screen.hpp"

namespace {

std::unique_ptr<screen::Backend> open_dummy_window(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string why;
    std::unique_ptr<screen::Backend> backend = backends::window::open_window_backend(why);
    if (!backend) {
        state.SkipWithError(why.c_str());
    }
    return backend;
}

void BM_Refresh(benchmark::State& state) {
    const std::unique_ptr<screen::Backend> backend = open_dummy_window(state);
    if (!backend) {
        return;
    }
    screen::Frame frame;
    std::size_t i = 0;
    for (auto _ : state) {
        // A point changes now and then, so that the due presents have something to show.
        ++frame.pixels[i++ % frame.pixels.size()];
        backend->refresh(frame);
    }
}
BENCHMARK(BM_Refresh);

void BM_Plot1e6PointsInTheWindow(benchmark::State& state) {
    const std::unique_ptr<screen::Backend> backend = open_dummy_window(state);
    if (!backend) {
        return;
    }
    screen::Screen screen(*backend);
    screen.enter_graphics();
    screen.window(-1.25F, -1.25F, 1.25F, 1.25F);
    for (auto _ : state) {
        for (int k = 0; k < 1'000'000; ++k) {
            const double t = k * 1e-4;
            screen.pset(std::cos(t) * t * 1e-2, std::sin(t) * t * 1e-2);
        }
    }
}
BENCHMARK(BM_Plot1e6PointsInTheWindow)->Unit(benchmark::kMillisecond);

void BM_PresentChangedFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::string why;
    std::unique_ptr<backends::window::Presenter> presenter =
        backends::window::Presenter::create(why);
    if (!presenter) {
        state.SkipWithError(why.c_str());
        SDL_Quit();
        return;
    }
    screen::Frame frame;
    frame.mode = screen::DisplayMode::Graphics;
    std::size_t i = 0;
    for (auto _ : state) {
        ++frame.pixels[i++ % frame.pixels.size()];
        presenter->present(frame, false);
    }
    presenter.reset();
    SDL_Quit();
}
BENCHMARK(BM_PresentChangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
