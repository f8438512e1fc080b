// The Jacobi constant against binary128, in closed form at L4, and its drift along a built-in
// orbit, which only the integration's error can cause.

#include "model/jacobi.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <cmath>

#include "integrate/rkf45.hpp"
#include "model/builtin_cases.hpp"
#include "model/libration.hpp"

namespace {

using model::State;

constexpr double kMu = model::kEarthMoonMU;  // built-in cases 1 and 3

__float128 reference(const State& Y, double MU) {
    const __float128 x = Y[1], xdot = Y[2], y = Y[3], ydot = Y[4], mu = MU;
    const __float128 r1 = sqrtq((x + mu) * (x + mu) + y * y);
    const __float128 r2 = sqrtq((x - 1 + mu) * (x - 1 + mu) + y * y);
    return x * x + y * y + 2 * (1 - mu) / r1 + 2 * mu / r2 - (xdot * xdot + ydot * ydot);
}

// The terms of C reach about 8 near these states and cancel down to C: a few units of the largest
// term, 2E-15, bound what rounding the distances and the sums can leave.
TEST(Jacobi, AgreesWithBinary128) {
    const State states[] = {
        model::kBuiltinCases[0].start(),  // C near 0.022
        model::kBuiltinCases[1].start(),
        model::kBuiltinCases[2].start(),
        {0, 0.98, 0.013, -0.004, -1.7},  // close to the Moon
        {0, 0.5, 0, 0.5, 0},             // at rest
    };
    for (const State& Y : states) {
        const double C = model::jacobi_constant(Y, kMu);
        const double exact = static_cast<double>(reference(Y, kMu));
        EXPECT_NEAR(C, exact, 2e-15) << Y[1];
    }
    EXPECT_NEAR(model::jacobi_constant(states[0], kMu), 0.022, 1e-3);
}

TEST(Jacobi, AtRestItIsTwiceThePotential) {
    const State Y{0, 0.4, 0, -0.3, 0};
    EXPECT_EQ(model::jacobi_constant(Y, kMu), model::twice_potential(0.4, -0.3, kMu));
}

// At L4 and L5 both distances are 1: 2 Omega = (1 - MU + MU^2) + 2 (1 - MU) + 2 MU = 3 - MU (1 -
// MU), the smallest value 2 Omega takes.
TEST(Jacobi, TwicePotentialAtTheTriangularPointsIsInClosedForm) {
    for (const double mu : {kMu, model::kBuiltinCases[1].MU, 0.1, 0.5}) {
        const auto L = model::libration_points(mu);
        for (int i : {3, 4}) {
            EXPECT_NEAR(model::twice_potential(L[i].x, L[i].y, mu), 3 - mu * (1 - mu), 1e-15)
                << "L" << i + 1 << " for MU = " << mu;
        }
    }
}

// C is an integral of the motion: along case 1 to 1E-8 it moves only by what the steps' errors
// add up to. About 425 steps, whose step sizes aim each error estimate at TOL / 20 (the fifth-
// order state kept is better still), and |grad C| below 10 along this orbit (|dC/dv| = 2 |v| < 7,
// |dC/dx| < 10): at most 425 * 5E-10 * 10 ~ 2E-6. (It moves by about 2.4E-8.)
TEST(Jacobi, DriftsAlongCase1OnlyByTheIntegrationError) {
    model::MU = kMu;
    State Y = model::kBuiltinCases[0].start();
    const double C0 = model::jacobi_constant(Y, kMu);
    double TI = 0.0;
    double TF = model::kBuiltinCases[0].TF;
    double H = 0.01;
    double TOL = 1e-8;
    double worst = 0.0;
    int steps = 0;
    integrate::RKF45(4, TI, TF, H, TOL, Y, [&](double, const State& now) {
        worst = std::max(worst, std::fabs(model::jacobi_constant(now, kMu) - C0));
        ++steps;
        return true;
    });
    EXPECT_GT(steps, 400);
    EXPECT_LT(worst, 2e-6);
    EXPECT_GT(worst, 0.0) << "an integrator error of exactly 0 would be a sign the test is void";
}

}  // namespace
