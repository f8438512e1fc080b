// The trial step: its figures for the built-in starts, its exact behaviour at HC = 0 and under
// time reversal, and its orders on a problem with a known solution.

#include "integrate/stepper.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "integrate/fehlberg.hpp"
#include "model/builtin_cases.hpp"
#include "model/deriv.hpp"

namespace {

using integrate::CE;
using integrate::Stages;
using model::State;

// One trial step from a start state with its derivative, as the driver sets it up.
struct Trial {
    State Y{};
    State YSAVE{};
    Stages FK{};
    double TI = 0;
    double ERRMAX = 0;
};

Trial trial(double mu, const State& start, double HC, double TOL = 1e-8) {
    integrate::fill_tables();
    model::MU = mu;
    Trial t;
    t.YSAVE = start;
    model::DERIV(0.0, start, t.FK[1]);
    t.ERRMAX = integrate::trial_step(model::DERIV, 4, HC, 0.0, t.YSAVE, t.FK, TOL, t.Y, t.TI);
    return t;
}

// The component whose error ratio sets ERRMAX.
int dominant_component(const Trial& t, double TOL) {
    int best = 0;
    double best_e = -1;
    for (int i = 1; i <= 4; ++i) {
        const double est = t.FK[1][i] * CE[1] + t.FK[3][i] * CE[3] + t.FK[4][i] * CE[4] +
                           t.FK[5][i] * CE[5] + t.FK[6][i] * CE[6];
        const double e = std::fabs(est) / std::fmax(std::fabs(t.Y[i]), TOL);
        if (e > best_e) {
            best_e = e;
            best = i;
        }
    }
    return best;
}

const State kCase1 = model::kBuiltinCases[0].start();
const State kCase2 = model::kBuiltinCases[1].start();
const State kCase3 = model::kBuiltinCases[2].start();
constexpr double kMuCase2 = model::kBuiltinCases[1].MU;

TEST(TrialStep, Case1FullStepIsTooCoarse) {
    const Trial t = trial(model::kEarthMoonMU, kCase1, 0.01);
    EXPECT_NEAR(t.ERRMAX, 3.40e-8, 0.005e-8);
    EXPECT_EQ(dominant_component(t, 1e-8), 2);
    EXPECT_EQ(t.TI, 0.005);  // stage 6 sits at half the step
}

TEST(TrialStep, Case1RetriedStepMeetsTheTolerance) {
    const Trial t = trial(model::kEarthMoonMU, kCase1, 0.00430);
    EXPECT_NEAR(t.ERRMAX, 1.18e-9, 0.01e-9);
    EXPECT_NEAR(t.Y[1], 0.300, 0.0005);
    EXPECT_NEAR(t.Y[2], -0.0640, 0.00005);
    EXPECT_NEAR(t.Y[3], -0.0109, 0.00005);
    EXPECT_NEAR(t.Y[4], -2.54, 0.005);
}

TEST(TrialStep, Cases2And3AreSetByTheYPosition) {
    const Trial t2 = trial(kMuCase2, kCase2, 0.01);
    EXPECT_NEAR(t2.ERRMAX, 1.36e-11, 0.005e-11);
    EXPECT_EQ(dominant_component(t2, 1e-8), 3);
    const Trial t3 = trial(model::kEarthMoonMU, kCase3, 0.01);
    EXPECT_NEAR(t3.ERRMAX, 3.36e-11, 0.005e-11);
    EXPECT_EQ(dominant_component(t3, 1e-8), 3);
}

TEST(TrialStep, ZeroStepReturnsTheStartAndTheFloor) {
    const Trial t = trial(model::kEarthMoonMU, kCase1, 0.0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(t.Y[i], kCase1[i]);
    }
    EXPECT_EQ(t.ERRMAX, 1e-20);
}

TEST(TrialStep, ReversedStepIsTheMirrorImage) {
    for (const double HC : {0.01, 0.0043, 0.03}) {
        const Trial fwd = trial(model::kEarthMoonMU, kCase1, HC);
        const Trial back = trial(model::kEarthMoonMU, kCase1, -HC);
        EXPECT_EQ(back.ERRMAX, fwd.ERRMAX);
        EXPECT_EQ(back.Y[1], fwd.Y[1]);
        EXPECT_EQ(back.Y[2], -fwd.Y[2]);
        EXPECT_EQ(back.Y[3], -fwd.Y[3]);
        EXPECT_EQ(back.Y[4], fwd.Y[4]);
    }
}

// The harmonic oscillator x'' = -x from (1, 0): the fifth-order solution's local error shrinks
// like HC^6 and the error estimate, that of the fourth-order one, like HC^5. A wrong coefficient
// anywhere in the tableau breaks one of the two.
TEST(TrialStep, HasOrdersFiveAndFour) {
    integrate::fill_tables();
    const auto oscillator = [](const double&, const State& Y, State& YP) {
        YP[1] = Y[2];
        YP[2] = -Y[1];
    };
    const auto step = [&](double HC, double& error) {
        State YSAVE{0, 1, 0};
        Stages FK{};
        State Y{};
        double TI = 0;
        oscillator(0.0, YSAVE, FK[1]);
        const double ERRMAX = integrate::trial_step(oscillator, 2, HC, 0.0, YSAVE, FK, 1.0, Y, TI);
        error = std::hypot(Y[1] - std::cos(HC), Y[2] + std::sin(HC));
        return ERRMAX;
    };
    double e1 = 0;
    double e2 = 0;
    const double est1 = step(0.2, e1);
    const double est2 = step(0.1, e2);
    EXPECT_NEAR(e1 / e2, 64, 4);
    EXPECT_NEAR(est1 / est2, 32, 2);
}

// A component whose new value or error ratio is no finite number leaves the step no measure, so
// that the driver can never accept it: one that overflows, and one whose derivative is NaN, each
// beside a well-behaved one that would otherwise set ERRMAX.
TEST(TrialStep, AComponentThatIsNotFiniteLeavesNoMeasure) {
    integrate::fill_tables();
    for (const double slope : {1e308, static_cast<double>(NAN)}) {
        const auto deriv = [slope](const double&, const State& Y, State& YP) {
            YP[1] = -Y[1];
            YP[2] = slope;
        };
        State YSAVE{0, 1, 1e308};
        Stages FK{};
        State Y{};
        double TI = 0;
        deriv(0.0, YSAVE, FK[1]);
        const integrate::StepError e =
            integrate::trial_step_error(deriv, 2, 10.0, 0.0, YSAVE, FK, 1e-8, Y, TI);
        EXPECT_TRUE(std::isnan(e.ERRMAX)) << slope;
        EXPECT_TRUE(std::isnan(e.estimate)) << slope;
    }
}

}  // namespace
