// The frame of the orbit screen with and without the zero-velocity curves (640 x 480 evaluations
// of 2 Omega) and the libration points, nothing integrated: how long the views hold back the
// first point of the orbit.

#include <benchmark/benchmark.h>

#include <memory>

#include "backends/headless/headless_backend.hpp"
#include "dialogue/dialogue_state.hpp"
#include "dialogue/orbit_display.hpp"
#include "model/deriv.hpp"
#include "screen/screen.hpp"

namespace {

void BM_OrbitFrame(benchmark::State& bench) {
    backends::headless::HeadlessBackend backend({});
    const auto screen = std::make_unique<screen::Screen>(backend);
    dialogue::DialogueState state;
    state.NEQ = 4;
    state.SEL = 4;
    state.TOL = 1e-8;
    model::MU = 0.012155092;
    dialogue::RunSettings settings;
    settings.max_steps = 0;
    settings.views = {.libration = bench.range(0) != 0, .zvc = bench.range(0) != 0};
    for (auto _ : bench) {
        records::CaseParams& p = state.params;
        p.Y = {0, 0.5, 0, 0.5, 0};  // at rest: a forbidden region across much of the window
        p.XLL = p.YLL = -1.5;
        p.XUR = p.YUR = 1.5;
        p.TI = 0;
        p.TF = 10;
        p.H = 0.01;
        dialogue::draw_orbit(*screen, state, settings);
        benchmark::DoNotOptimize(screen->frame().pixels.data());
    }
}

BENCHMARK(BM_OrbitFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
