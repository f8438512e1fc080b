// GSL's rkf45 stepper under its standard step-size control on the same equations and cases, for
// scale: the same formulas in plain double arithmetic, with a tolerance that asks for about the
// error level this program's runs aim at (TOL / 20, relative, with TOL as the floor of the
// scale).

#include <benchmark/benchmark.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>

#include <cmath>

#include "bench_cases.hpp"

namespace {

using integrate_bench::kCases;

struct Equations {
    double mu;
    long evaluations = 0;
};

// The equations of motion in the layout x, dx/dt, y, dy/dt.
int equations(double, const double y[], double f[], void* params) {
    auto& eq = *static_cast<Equations*>(params);
    ++eq.evaluations;
    const double mu = eq.mu;
    const double dx1 = mu + y[0];
    const double dx2 = (y[0] - 1) + mu;
    const double r1 = std::sqrt(dx1 * dx1 + y[2] * y[2]);
    const double r2 = std::sqrt(dx2 * dx2 + y[2] * y[2]);
    const double r1c = r1 * r1 * r1;
    const double r2c = r2 * r2 * r2;
    f[0] = y[1];
    f[1] = ((2 * y[3] + y[0]) - (dx1 * (1 - mu)) / r1c) - (dx2 * mu) / r2c;
    f[2] = y[3];
    f[3] = ((-2 * y[1] + y[2]) - (y[2] * (1 - mu)) / r1c) - (y[2] * mu) / r2c;
    return GSL_SUCCESS;
}

struct Outcome {
    unsigned long attempts;
    double return_error;
};

Outcome gsl_run(const integrate_bench::Case& c, Equations& eq) {
    constexpr double eps_rel = integrate_bench::kTOL / 20;
    constexpr double eps_abs = integrate_bench::kTOL * eps_rel;
    gsl_odeiv2_system sys{equations, nullptr, 4, &eq};
    gsl_odeiv2_step* step = gsl_odeiv2_step_alloc(gsl_odeiv2_step_rkf45, 4);
    gsl_odeiv2_control* control = gsl_odeiv2_control_y_new(eps_abs, eps_rel);
    gsl_odeiv2_evolve* evolve = gsl_odeiv2_evolve_alloc(4);
    double y[4] = {c.x, 0, 0, c.vy};
    double t = 0;
    double h = integrate_bench::kH;
    while (t < c.TF) {
        if (gsl_odeiv2_evolve_apply(evolve, control, step, &sys, &t, c.TF, &h, y) != GSL_SUCCESS) {
            break;
        }
    }
    // Every attempt, the failed ones included (they are also in failed_steps): 6 evaluations each
    // and one at the start.
    const Outcome out{evolve->count, std::hypot(y[0] - c.x, y[2])};
    gsl_odeiv2_evolve_free(evolve);
    gsl_odeiv2_control_free(control);
    gsl_odeiv2_step_free(step);
    return out;
}

void BM_GSL_rkf45(benchmark::State& state) {
    const auto& c = kCases[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    Equations eq{c.mu};
    Outcome out{};
    long evaluations_per_run = 0;
    for (auto _ : state) {
        eq.evaluations = 0;
        out = gsl_run(c, eq);
        evaluations_per_run = eq.evaluations;
        benchmark::DoNotOptimize(out);
    }
    if (static_cast<unsigned long>(evaluations_per_run) != 6 * out.attempts + 1) {
        state.SkipWithError("GSL's attempts do not account for its evaluations");
        return;
    }
    using benchmark::Counter;
    const auto attempts = static_cast<double>(out.attempts);
    state.counters[integrate_bench::kAttempts] = attempts;
    state.counters[integrate_bench::kPerAttempt] =
        Counter(attempts, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters[integrate_bench::kPerEvaluation] =
        Counter(static_cast<double>(evaluations_per_run),
                Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters[integrate_bench::kReturnError] = out.return_error;
}
BENCHMARK(BM_GSL_rkf45)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
