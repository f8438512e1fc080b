// RKF45 on starts and settings at the edges of the double range: on a primary, tolerances and
// step sizes of 1E-300 and 1E+300, mass ratios from the smallest subnormal to 1E+300, times near
// the largest double. Every run must end by itself within a bound on its accepted steps, and no
// accepted point, nor TI and Y on return, may hold anything that is not finite.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "integrate/rkf45.hpp"
#include "model/deriv.hpp"

#include "model/builtin_cases.hpp"
#include "run_recorder.hpp"

namespace {

constexpr model::BuiltinCase kCase1 = model::kBuiltinCases[0];

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
// Far beyond what any of these runs needs when it ends as it should.
constexpr std::int64_t kStepCap = 100'000;

struct StepCapReached {};

struct Case {
    std::string name;
    double mu;
    double x, xdot, y, ydot;
    double ti, tf, h, tol;
};

void PrintTo(const Case& run, std::ostream* os) {
    *os << run.name;
}

using integrate_test::finite_state;
using model::kEarthMoonMU;

class IntegrateFaults : public testing::TestWithParam<Case> {};

TEST_P(IntegrateFaults, EndsWithFiniteValuesOnly) {
    const Case& run = GetParam();
    model::MU = run.mu;
    const std::int16_t NEQ = 4;
    double TI = run.ti;
    model::State Y{};
    Y[1] = run.x;
    Y[2] = run.xdot;
    Y[3] = run.y;
    Y[4] = run.ydot;

    std::int64_t accepted = 0;
    std::int64_t non_finite = 0;
    const auto on_accept = [&](double t, const model::State& state) {
        if (!std::isfinite(t) || !finite_state(state)) {
            ++non_finite;
        }
        if (++accepted > kStepCap) {
            throw StepCapReached{};
        }
        return true;
    };
    EXPECT_NO_THROW(integrate::RKF45(NEQ, TI, run.tf, run.h, run.tol, Y, on_accept))
        << "still running after " << kStepCap << " accepted steps";
    EXPECT_EQ(non_finite, 0) << "of " << accepted << " accepted steps";
    EXPECT_TRUE(std::isfinite(TI)) << TI;
    EXPECT_TRUE(finite_state(Y));
}

// A point at rest where every derivative rounds to exactly 0: -1 on the x axis with the smallest
// mass ratio. Each step is then accepted with ERRMAX = 1E-20, and with TOL = 2E-19 (TOL / 20
// rounds to 1E-20 exactly) the step size never changes. Started at 1.7E308 with a step of 1E308,
// the first accepted step would take TI beyond the largest double.
constexpr double kRestX = -1.0;
constexpr double kTolSteadyStep = 2E-19;

INSTANTIATE_TEST_SUITE_P(
    Edges, IntegrateFaults,
    testing::Values(
        // A start exactly on a primary: 0/0 in the attraction of that primary.
        Case{"OnFirstPrimary", kEarthMoonMU, -kEarthMoonMU, 0, 0, 0, 0, 1, 0.01, 1E-8},
        Case{"OnFirstPrimaryMoving", kEarthMoonMU, -kEarthMoonMU, 0.1, 0, 0.3, 0, 1, 0.01, 1E-8},
        Case{"OnSecondPrimary", 0.5, 0.5, 0, 0, 0, 0, 1, 0.01, 1E-8},
        // Tolerances: nothing can be accepted, or everything is.
        Case{"Tol1Em300", kEarthMoonMU, kCase1.x, 0, 0, kCase1.ydot, 0, kCase1.TF, 0.01, 1E-300},
        Case{"Tol1Ep300", kEarthMoonMU, kCase1.x, 0, 0, kCase1.ydot, 0, kCase1.TF, 0.01, 1E+300},
        Case{"TolMax", kEarthMoonMU, kCase1.x, 0, 0, kCase1.ydot, 0, kCase1.TF, 0.01, kMax},
        // Step sizes.
        Case{"H1Em300", kEarthMoonMU, kCase1.x, 0, 0, kCase1.ydot, 0, kCase1.TF, 1E-300, 1E-8},
        Case{"H1Ep300", kEarthMoonMU, kCase1.x, 0, 0, kCase1.ydot, 0, kCase1.TF, 1E+300, 1E-8},
        Case{"HMaxTolMax", kEarthMoonMU, kCase1.x, 0, 0, kCase1.ydot, 0, kCase1.TF, kMax, kMax},
        // Mass ratios.
        Case{"Mu1Em300", 1E-300, kCase1.x, 0, 0, kCase1.ydot, 0, kCase1.TF, 0.01, 1E-8},
        Case{"Mu1Ep300", 1E+300, kCase1.x, 0, 0, kCase1.ydot, 0, kCase1.TF, 0.01, 1E-8},
        Case{"MuSubnormal", kTiny, kCase1.x, 0, 0, kCase1.ydot, 0, kCase1.TF, 0.01, 1E-8},
        // States at the ends of the range.
        Case{"HugeState", kEarthMoonMU, 1E300, 1E300, 1E300, 1E300, 0, 1, 0.01, 1E-8},
        Case{"SubnormalState", kEarthMoonMU, kTiny, kTiny, kTiny, kTiny, 0, 1, 0.01, 1E-8},
        // Times near the largest double.
        Case{"TimesAcrossTheRange", kEarthMoonMU, kCase1.x, 0, 0, kCase1.ydot, -1E308, 1E308, 1E308,
             1E+300},
        Case{"RestPastLargestTime", kTiny, kRestX, 0, 0, 0, 1.7E308, 1.79E308, 1E308,
             kTolSteadyStep},
        Case{"RestShrinkingSteps", kTiny, kRestX, 0, 0, 0, 0, 1E300, 1E300, 1E-19}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
