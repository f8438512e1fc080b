// Correction of the built-in orbits from their own starts, the monodromy matrix's structure, the
// stability index, and every way a correction can fail, each with its status and its line.

#include "orbits/periodic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "integrate/rkf45.hpp"
#include "model/builtin_cases.hpp"
#include "orbits/independent_flow.hpp"

namespace {

using model::kBuiltinCases;
using orbits::Aim;
using orbits::Orbit;
using orbits::Settings;
using orbits::Status;

// The crossing at half the period of each built-in case.
constexpr int kCrossing[3] = {2, 4, 2};

Orbit closed(int index) {
    const auto& c = kBuiltinCases[index];
    return orbits::correct(c.MU, c.x, c.ydot, Aim{kCrossing[index], 0.0});
}

class BuiltinCase : public testing::TestWithParam<int> {};

// The default settings (TOL 1E-12, |xdot| at most 1E-10 at the crossing) close each case to
// within 1E-8 of its ten given digits of ydot0 and of the period; x0 is held.
TEST_P(BuiltinCase, ClosesOnItsGivenDigits) {
    const auto& c = kBuiltinCases[GetParam()];
    const Orbit o = closed(GetParam());
    ASSERT_EQ(o.status, Status::converged) << o.message;
    EXPECT_EQ(o.x0, c.x);
    EXPECT_NEAR(o.ydot0, c.ydot, 1E-8);
    EXPECT_NEAR(o.period, c.TF, 1E-8);
    EXPECT_EQ(o.period, 2 * o.half_period);
    EXPECT_LE(o.residual, Settings{}.residual_bound);
    EXPECT_LE(o.iterations, 3);
    EXPECT_EQ(o.message, orbits::figures_line(o));
}

// The same crossing aimed at by its time: the same orbit to the bit.
TEST_P(BuiltinCase, AimedAtByTimeClosesTheSame) {
    const auto& c = kBuiltinCases[GetParam()];
    const Orbit by_count = closed(GetParam());
    const Orbit by_time = orbits::correct(c.MU, c.x, c.ydot, Aim{0, c.TF / 2 + 0.05});
    ASSERT_EQ(by_time.status, Status::converged) << by_time.message;
    EXPECT_EQ(by_time.ydot0, by_count.ydot0);
    EXPECT_EQ(by_time.period, by_count.period);
}

// The corrected orbit against GSL's integration: half a period on, it crosses the axis at right
// angles (to the residual bound and a change of 1E-11 in ydot0), and a whole period on it is back
// at its start (as far as its instability allows).
TEST_P(BuiltinCase, ClosesInAnIndependentIntegration) {
    const auto& c = kBuiltinCases[GetParam()];
    const Orbit o = closed(GetParam());
    bool ok = false;
    const auto half = orbits_test::flow(c.MU, o.x0, o.ydot0, o.half_period, ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(half[2], 0.0, 1E-9);
    // The xdot left there is the residual bound's, and what a change of 1E-11 in ydot0 makes: the
    // orbits are unstable, so an accurate start can leave a large xdot, but not a large change.
    EXPECT_LE(std::fabs(half[1]), Settings{}.residual_bound + 1E-11 * std::fabs(o.slopes.ydot0));
    const auto whole = orbits_test::flow(c.MU, o.x0, o.ydot0, o.period, ok);
    ASSERT_TRUE(ok);
    const double reach = 1E-9 * o.nu;
    EXPECT_NEAR(whole[0], o.x0, reach);
    EXPECT_NEAR(whole[2], 0.0, reach);
    EXPECT_NEAR(whole[3], o.ydot0, reach);
    EXPECT_NEAR(o.C, orbits_test::jacobi_of_start(c.MU, o.x0, o.ydot0), 1E-14);
}

// The crossing is located to the working precision: y there is at the level of rounding, and
// the run has not left model::MU changed.
TEST_P(BuiltinCase, LocatesTheCrossingToTheLastBits) {
    const auto& c = kBuiltinCases[GetParam()];
    model::MU = 0.25;
    const orbits::Crossing at =
        orbits::find_crossing(c.MU, c.x, c.ydot, Aim{kCrossing[GetParam()], 0.0}, Settings{});
    EXPECT_EQ(model::MU, 0.25);
    ASSERT_EQ(at.status, Status::converged) << at.message;
    EXPECT_LE(std::fabs(at.Y[3]), 4E-16 * std::fabs(at.Y[4]) * std::fmax(1.0, at.t));
    EXPECT_NEAR(at.t, c.TF / 2, 1E-6);  // the given start, before its correction
    EXPECT_GT(at.steps, 0);
}

// The monodromy matrix M integrated over the whole period: its characteristic polynomial
// l^4 - a l^3 + b l^2 - c l + d, formed here in long double, is palindromic (d = 1, c = a:
// eigenvalues in reciprocal pairs) with a double root at 1 (b = 2a - 2), and a is the trace
// the correction found from the half period through the symmetry.
TEST_P(BuiltinCase, MonodromyHasReciprocalPairsAndAPairAtOne) {
    const auto& c = kBuiltinCases[GetParam()];
    const Orbit o = closed(GetParam());
    model::MU = c.MU;
    model::VariationalState V = model::variational_start(model::State{0, o.x0, 0, 0, o.ydot0});
    double TI = 0.0;
    integrate::RKF45(20, TI, o.period, 1E-3, 1E-13, V,
                     [](double, const model::VariationalState&) { return true; });
    ASSERT_EQ(TI, o.period);
    long double M[4][4];
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            M[r][k] = V[model::phi_index(r, k)];
    const auto minor2 = [&](int i, int j) { return M[i][i] * M[j][j] - M[i][j] * M[j][i]; };
    const auto minor3 = [&](int i, int j, int k) {
        return M[i][i] * (M[j][j] * M[k][k] - M[j][k] * M[k][j]) -
               M[i][j] * (M[j][i] * M[k][k] - M[j][k] * M[k][i]) +
               M[i][k] * (M[j][i] * M[k][j] - M[j][j] * M[k][i]);
    };
    const long double a = M[0][0] + M[1][1] + M[2][2] + M[3][3];
    const long double b =
        minor2(0, 1) + minor2(0, 2) + minor2(0, 3) + minor2(1, 2) + minor2(1, 3) + minor2(2, 3);
    const long double c3 = minor3(0, 1, 2) + minor3(0, 1, 3) + minor3(0, 2, 3) + minor3(1, 2, 3);
    long double d = 0;  // det M by cofactors along the first row
    for (int k = 0; k < 4; ++k) {
        long double sub[3][3];
        for (int r = 1; r < 4; ++r)
            for (int j = 0, q = 0; j < 4; ++j)
                if (j != k)
                    sub[r - 1][q++] = M[r][j];
        const long double m3 = sub[0][0] * (sub[1][1] * sub[2][2] - sub[1][2] * sub[2][1]) -
                               sub[0][1] * (sub[1][0] * sub[2][2] - sub[1][2] * sub[2][0]) +
                               sub[0][2] * (sub[1][0] * sub[2][1] - sub[1][1] * sub[2][0]);
        d += (k % 2 == 0 ? 1 : -1) * M[0][k] * m3;
    }
    const double scale = static_cast<double>(std::fabs(a));
    EXPECT_NEAR(static_cast<double>(d), 1.0, 1E-7 * scale * scale);
    EXPECT_NEAR(static_cast<double>(c3), static_cast<double>(a), 1E-7 * scale * scale);
    EXPECT_NEAR(static_cast<double>(b), static_cast<double>(2 * a - 2), 1E-7 * scale * scale);
    EXPECT_NEAR(o.trace, static_cast<double>(a), 1E-6 * scale);
    EXPECT_EQ(o.nu, orbits::stability_index(o.trace));
}

INSTANTIATE_TEST_SUITE_P(Cases, BuiltinCase, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Case" + std::to_string(info.param + 1);
                         });

// The figures of case 1 to the bit: the x87 unit and the software float must both give these.
TEST(Correction, GivesTheSameBitsEverywhere) {
    const Orbit o = closed(0);
    EXPECT_EQ(o.ydot0, -0x1.44a06a78db888p+1);
    EXPECT_EQ(o.period, 0x1.565e3d434ad46p+2);
    EXPECT_EQ(o.C, 0x1.709cd7ed2573bp-6);
    EXPECT_EQ(o.trace, 0x1.e2e514170bdd3p+5);
    EXPECT_EQ(o.residual, 0x1.c11f7277ep-39);
    EXPECT_EQ(o.message,
              "x0 = 0.300000161, ydot0 = -2.536145505, period = 5.349501911, C = 0.0224983319, "
              "nu = 29.1809, 1 iteration, residual 3.19e-12");
}

// nu from the trace 2 + l + 1/l: (|l| + 1/|l|) / 2 for a real pair of either sign, 1 for a pair
// on the unit circle.
TEST(Stability, IndexFromTheTrace) {
    struct Row {
        double trace;
        double nu;
    };
    const Row rows[] = {
        {2 + 10 + 0.1, 5.05},   // l = 10
        {2 - 4 - 0.25, 2.125},  // l = -4
        {2 + 2 + 0.0, 1.0},     // l = 1 twice
        {3.0, 1.0},             // l on the unit circle, at 60 degrees
        {0.0, 1.0},             // l = -1 twice
        {-2.0, 2.0},            // l = -2 -+ sqrt(3)
        {2 + 1E6 + 1E-6, 5E5 + 5E-7},
    };
    for (const Row& row : rows) {
        EXPECT_DOUBLE_EQ(orbits::stability_index(row.trace), row.nu) << "trace " << row.trace;
    }
}

// The half-period matrix of the identity (no motion) is the identity over the period: trace 4.
TEST(Stability, TraceOfTheIdentityIsFour) {
    orbits::Matrix identity{};
    for (int k = 0; k < 4; ++k)
        identity[k][k] = 1;
    EXPECT_EQ(orbits::monodromy_trace(identity), 4.0);
}

// Every way a correction fails: its status and its one line.
struct Failure {
    std::string name;
    double mu;
    double x0;
    double ydot0;
    Aim aim;
    std::function<void(Settings&)> settle;
    Status status;
    std::string line;
};

void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.name;
}

class CorrectionFails : public testing::TestWithParam<Failure> {};

TEST_P(CorrectionFails, WithItsStatusAndLine) {
    const Failure& f = GetParam();
    Settings settings;
    if (f.settle)
        f.settle(settings);
    const Orbit o = orbits::correct(f.mu, f.x0, f.ydot0, f.aim, settings);
    EXPECT_EQ(o.status, f.status) << orbits::status_name(o.status);
    EXPECT_EQ(o.message, f.line);
    EXPECT_EQ(o.message.find('\n'), std::string::npos);
}

constexpr double kMu = model::kEarthMoonMU;
constexpr double kX = 0.300000161;  // case 1's start
constexpr double kV = -2.536145497;

INSTANTIATE_TEST_SUITE_P(
    Table, CorrectionFails,
    testing::Values(
        Failure{"MassRatioZero",
                0,
                kX,
                kV,
                {2, 0},
                nullptr,
                Status::invalid_start,
                "no orbit for the mass ratio MU = 0, outside (0, 0.5]"},
        Failure{"StartNotFinite",
                kMu,
                NAN,
                kV,
                {2, 0},
                nullptr,
                Status::invalid_start,
                "no orbit from x0 = nan, ydot0 = -2.536145497, which is not a finite start"},
        Failure{"CrossingZero",
                kMu,
                kX,
                kV,
                {0, 0},
                nullptr,
                Status::invalid_start,
                "no crossing of y = 0 numbered 0: they count from 1"},
        Failure{"StartOnTheMoon",
                kMu,
                1 - kMu,
                1.0,
                {1, 0},
                nullptr,
                Status::invalid_start,
                "the start x0 = 0.987844908, ydot0 = 1 lies within 0.001 of a primary"},
        Failure{"FallsIntoTheMoon",
                kMu,
                1 - kMu - 0.05,
                0.0,
                {1, 0},
                nullptr,
                Status::collision,
                "the orbit from x0 = 0.937844908, ydot0 = 0 comes within 0.001 of the second "
                "primary at t = 0.1142044552"},
        Failure{
            "NoCrossingInTime",
            kMu,
            kX,
            kV,
            {2, 0},
            [](Settings& s) { s.max_time = 1; },
            Status::no_crossing,
            "no 2nd crossing of y = 0 from x0 = 0.300000161, ydot0 = -2.536145497 before t = 1"},
        Failure{"NoCrossingInSteps",
                kMu,
                kX,
                kV,
                {2, 0},
                [](Settings& s) { s.max_steps = 10; },
                Status::no_crossing,
                "no 2nd crossing of y = 0 from x0 = 0.300000161, ydot0 = -2.536145497 within 10 "
                "steps"},
        Failure{"ToleranceOutOfReach",
                kMu,
                kX,
                kV,
                {2, 0},
                [](Settings& s) { s.TOL = 1E-30; },
                Status::integration_stopped,
                "the integration from x0 = 0.300000161, ydot0 = -2.536145497 stopped at t = 0 "
                "before the 2nd crossing of y = 0"},
        Failure{"Diverges",
                kMu,
                -0.5,
                0.2,
                {1, 0},
                nullptr,
                Status::diverged,
                "Newton's method diverged after 3 iterations: a step of 0.563 from x0 = -0.5, "
                "ydot0 = -0.4647294219 (residual 0.644)"},
        Failure{"StepTooLong",
                kMu,
                kX,
                kV + 1E-4,
                {2, 0},
                [](Settings& s) { s.max_change = 1E-12; },
                Status::diverged,
                "Newton's method diverged after 0 iterations: a step of 0.000103 from x0 = "
                "0.300000161, ydot0 = -2.536045497 (residual 0.0122)"},
        Failure{"BoundBelowRounding",
                kMu,
                kX,
                kV,
                {2, 0},
                [](Settings& s) { s.residual_bound = 0; },
                Status::stalled,
                "Newton's method stalled after 6 iterations from x0 = 0.300000161, ydot0 = "
                "-2.536145505 (residual 4.81e-13)"},
        Failure{"TooFewIterations",
                kMu,
                kX,
                kV + 1E-4,
                {2, 0},
                [](Settings& s) { s.max_iterations = 1; },
                Status::stalled,
                "Newton's method did not close the orbit after 1 iteration from x0 = "
                "0.300000161, ydot0 = -2.536148765 (residual 0.00041)"}),
    [](const testing::TestParamInfo<Failure>& info) { return info.param.name; });

}  // namespace
