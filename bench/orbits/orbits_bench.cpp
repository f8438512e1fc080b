// Time per correction of each built-in case from its own start, per 20-member family of case 1,
// and per evaluation of the variational equations against DERIV, with the counters that explain
// them (Newton iterations, accepted steps, corrections tried).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "model/builtin_cases.hpp"
#include "model/variational.hpp"
#include "orbits/family.hpp"

namespace {

using model::kBuiltinCases;

// Runs parallel to kBuiltinCases, so index 1 takes 4 and the other two take 2; reordering the
// cases means reordering this too.
constexpr int kCrossing[3] = {2, 4, 2};

void BM_Correction(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const auto& c = kBuiltinCases[index];
    int iterations = 0;
    for (auto _ : state) {
        // Every pass starts again from the table's x and ydot, so no pass profits from an earlier
        // correction, and the iteration count is overwritten rather than summed.
        const orbits::Orbit o =
            orbits::correct(c.MU, c.x, c.ydot, orbits::Aim{kCrossing[index], 0});
        benchmark::DoNotOptimize(o.ydot0);
        iterations = o.iterations;
    }
    // Run once after the timed loop, so it adds nothing to the figure. It starts from the
    // uncorrected ydot, so the steps counted are those of the case's own start.
    const orbits::Crossing run =
        orbits::find_crossing(c.MU, c.x, c.ydot, orbits::Aim{kCrossing[index], 0}, {});
    state.counters["newton"] = iterations;
    state.counters["steps_per_run"] = static_cast<double>(run.steps);
}
BENCHMARK(BM_Correction)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_Family20(benchmark::State& state) {
    const auto& c = kBuiltinCases[0];
    const orbits::Aim aim{2, 0};
    // The first orbit is corrected before timing starts; the loop measures continue_family alone.
    const orbits::Orbit first = orbits::correct(c.MU, c.x, c.ydot, aim);
    orbits::FamilySettings settings;
    settings.members = 20;
    // Only the sign of the argument counts: 1 steps by 0.01, -1 by -0.01.
    settings.step = state.range(0) > 0 ? 0.01 : -0.01;
    std::int64_t corrections = 0;
    for (auto _ : state) {
        const orbits::Family f = orbits::continue_family(c.MU, first, aim, {}, settings);
        benchmark::DoNotOptimize(f.members.data());
        corrections = f.corrections;
    }
    state.counters["corrections"] = static_cast<double>(corrections);
}
BENCHMARK(BM_Family20)->Arg(1)->Arg(-1)->Unit(benchmark::kMillisecond);

void BM_VariationalDeriv(benchmark::State& state) {
    model::MU = kBuiltinCases[0].MU;
    // The same five numbers and MU as in BM_Deriv, so that the two times can be compared directly.
    model::VariationalState Y = model::variational_start(model::State{0, 0.4, -0.3, 0.7, 1.1});
    model::VariationalState YP{};
    for (auto _ : state) {
        // Makes the compiler assume Y may have changed; otherwise it could evaluate once and reuse
        // the result in every pass.
        benchmark::DoNotOptimize(Y);
        model::variational_deriv(0.0, Y, YP);
        benchmark::DoNotOptimize(YP);
    }
}
BENCHMARK(BM_VariationalDeriv);

void BM_Deriv(benchmark::State& state) {
    model::MU = kBuiltinCases[0].MU;
    model::State Y{0, 0.4, -0.3, 0.7, 1.1};
    model::State YP{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Y);
        model::DERIV(0.0, Y, YP);
        benchmark::DoNotOptimize(YP);
    }
}
BENCHMARK(BM_Deriv);

}  // namespace
