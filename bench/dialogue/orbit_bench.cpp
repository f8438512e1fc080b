// One built-in orbit from the end of the tolerance entry to the finished picture, on the headless
// backend: the case set-up, the frame of the picture and the whole integration with its plotting.
// The key wait that follows is not part of it.

#include <benchmark/benchmark.h>

#include <memory>

#include "backends/headless/headless_backend.hpp"
#include "dialogue/case_setup.hpp"
#include "dialogue/dialogue_state.hpp"
#include "dialogue/orbit_display.hpp"
#include "screen/screen.hpp"

namespace {

void BM_BuiltinOrbit(benchmark::State& bench) {
    backends::headless::HeadlessBackend backend({});
    const auto screen = std::make_unique<screen::Screen>(backend);
    dialogue::DialogueState state;
    state.NEQ = 4;
    state.SEL = static_cast<std::int16_t>(bench.range(0));
    state.TOL = 1e-8;
    for (auto _ : bench) {
        dialogue::setup_case(*screen, state.SEL, state.params);
        dialogue::draw_orbit(*screen, state, {});
        benchmark::DoNotOptimize(screen->frame().pixels.data());
    }
}

BENCHMARK(BM_BuiltinOrbit)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
