// This program's integrator: DERIV, one trial step, and whole built-in runs without plotting,
// also with the step sizes replayed: the floor that the exact arithmetic of the rest puts under
// a run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "bench_cases.hpp"
#include "integrate/driver.hpp"
#include "integrate/fehlberg.hpp"
#include "integrate/rkf45.hpp"
#include "integrate/stepper.hpp"
#include "model/deriv.hpp"

namespace {

using integrate_bench::kCases;

void BM_DERIV(benchmark::State& state) {
    model::MU = model::kEarthMoonMU;
    model::State Y{0, 0.5, 0.1, 0.2, 0.3};
    model::State YP{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Y);
        model::DERIV(0.0, Y, YP);
        benchmark::DoNotOptimize(YP);
    }
}
BENCHMARK(BM_DERIV);

void BM_TrialStep(benchmark::State& state) {
    integrate::fill_tables();
    model::MU = kCases[0].mu;
    const model::State YSAVE{0, kCases[0].x, 0, 0, kCases[0].vy};
    integrate::Stages FK{};
    model::DERIV(0.0, YSAVE, FK[1]);
    model::State Y{};
    double TI = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FK[1]);
        const double ERRMAX = integrate::trial_step(model::DERIV, std::integral_constant<int, 4>{},
                                                    0.0043, 0.0, YSAVE, FK, 1e-8, Y, TI);
        benchmark::DoNotOptimize(ERRMAX);
    }
}
BENCHMARK(BM_TrialStep);

// The figures of a whole run per iteration: attempts from a counted run of the same case.
void set_counters(benchmark::State& state, const integrate_bench::Case& c, const model::State& Y) {
    long evaluations = 0;
    const auto counted = [&evaluations](const double& T, const model::State& y, model::State& yp) {
        ++evaluations;
        model::DERIV(T, y, yp);
    };
    model::MU = c.mu;
    model::State Yc{0, c.x, 0, 0, c.vy};
    double TI = 0;
    integrate::drive(counted, 4, TI, c.TF, integrate_bench::kH, integrate_bench::kTOL, Yc,
                     [](double, const model::State&) { return true; });
    const double attempts = static_cast<double>((evaluations - 1) / 6);
    using benchmark::Counter;
    state.counters[integrate_bench::kAttempts] = attempts;
    state.counters[integrate_bench::kPerAttempt] =
        Counter(attempts, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters[integrate_bench::kPerEvaluation] = Counter(
        static_cast<double>(evaluations), Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters[integrate_bench::kReturnError] = std::hypot(Y[1] - c.x, Y[3]);
}

// A whole run per iteration, the accepted points counted but not drawn.
void BM_RKF45(benchmark::State& state) {
    const auto& c = kCases[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    long points = 0;
    model::State Y{};
    for (auto _ : state) {
        model::MU = c.mu;
        Y = model::State{0, c.x, 0, 0, c.vy};
        double TI = 0;
        points = 0;
        integrate::RKF45(4, TI, c.TF, integrate_bench::kH, integrate_bench::kTOL, Y,
                         [&points](double, const model::State&) {
                             ++points;
                             return true;
                         });
        benchmark::DoNotOptimize(Y);
    }
    set_counters(state, c, Y);
}
BENCHMARK(BM_RKF45)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The floor under BM_RKF45: the same driver and trial step, with every step size replayed from
// a recorded run instead of computed, so no quotient and no fifth root.
void BM_Floor(benchmark::State& state) {
    const auto& c = kCases[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    std::vector<double> sizes;
    const auto record = [&sizes](double HSAVE, double TOL20, double ERRMAX, double estimate) {
        sizes.push_back(integrate::exact_power::scaled_step(HSAVE, TOL20, ERRMAX, estimate));
        return sizes.back();
    };
    const auto run = [&c](auto&& update, long& points) {
        model::MU = c.mu;
        model::State Y{0, c.x, 0, 0, c.vy};
        double TI = 0;
        points = 0;
        integrate::drive(
            model::DERIV, std::integral_constant<int, 4>{}, TI, c.TF, integrate_bench::kH,
            integrate_bench::kTOL, Y,
            [&points](double, const model::State&) {
                ++points;
                return true;
            },
            update);
        return Y;
    };
    long points = 0;
    model::State Y = run(record, points);
    for (auto _ : state) {
        std::size_t n = 0;
        const auto replay = [&sizes, &n](double, double, double, double) { return sizes[n++]; };
        Y = run(replay, points);
        benchmark::DoNotOptimize(Y);
    }
    set_counters(state, c, Y);
}
BENCHMARK(BM_Floor)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
