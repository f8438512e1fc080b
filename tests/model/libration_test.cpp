// The five libration points against published values and the built-in cases' markers.

#include "model/libration.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <cmath>

#include "model/builtin_cases.hpp"

namespace {

// The collinear equation in binary128, at x.
__float128 collinear(double x_in, double MU) {
    const __float128 x = x_in, mu = MU;
    const __float128 d1 = x + mu, d2 = x - 1 + mu;
    return x - (1 - mu) * d1 / (fabsq(d1) * d1 * d1) - mu * d2 / (fabsq(d2) * d2 * d2);
}

// Earth-Moon, MU = 0.012150585 (Koon, Lo, Marsden and Ross, "Dynamical Systems, the Three-Body
// Problem and Space Mission Design", table 2.3.1): L1 0.836915, L2 1.155682, L3 -1.005063.
TEST(Libration, MatchesThePublishedEarthMoonPoints) {
    const auto L = model::libration_points(0.012150585);
    EXPECT_NEAR(L[0].x, 0.836915, 1e-6);
    EXPECT_NEAR(L[1].x, 1.155682, 1e-6);
    EXPECT_NEAR(L[2].x, -1.005063, 1e-6);
    EXPECT_NEAR(L[3].x, 0.5 - 0.012150585, 1e-16);
    EXPECT_NEAR(L[3].y, std::sqrt(3.0) / 2, 1e-16);
    EXPECT_EQ(L[4].x, L[3].x);
    EXPECT_EQ(L[4].y, -L[3].y);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(L[i].y, 0.0);
    }
}

// Built-in cases 1 and 3 mark L1 and L3 of their mass ratio to seven digits; case 2's marker,
// 1.115699521, is not L2 of its own mass ratio (about 1.1557).
TEST(Libration, AgreesWithTheMarkersOfTheBuiltInCases) {
    const auto L = model::libration_points(model::kEarthMoonMU);
    EXPECT_NEAR(L[0].x, 0.836892919, 5e-8);
    EXPECT_NEAR(L[2].x, -1.005064527, 5e-8);
    EXPECT_GT(std::fabs(model::libration_points(model::kBuiltinCases[1].MU)[1].x - 1.115699521),
              0.03);
}

// Each collinear point is the root to within a unit or two, for mass ratios across the range, and
// lies in its interval: f changes by about f'(x) times a unit of x between neighbouring doubles,
// and near 0 the distances to the primaries, stored with units of 1, limit it instead.
TEST(Libration, CollinearPointsAreRootsForEveryMassRatio) {
    for (const double mu : {1e-9, 1e-6, 0.001, model::kEarthMoonMU, 0.1, 0.3, 0.5}) {
        const auto L = model::libration_points(mu);
        EXPECT_LT(-mu, L[0].x) << mu;
        EXPECT_LT(L[0].x, 1 - mu) << mu;
        EXPECT_GT(L[1].x, 1 - mu) << mu;
        EXPECT_LT(L[2].x, -mu) << mu;
        for (int i = 0; i < 3; ++i) {
            const double x = L[i].x;
            const __float128 d1 = fabsq(static_cast<__float128>(x) + mu);
            const __float128 d2 = fabsq(static_cast<__float128>(x) - 1 + mu);
            const __float128 slope = 1 + 2 * (1 - mu) / (d1 * d1 * d1) + 2 * mu / (d2 * d2 * d2);
            const double unit =
                std::nextafter(std::max(std::fabs(x), 1.0), INFINITY) - std::max(std::fabs(x), 1.0);
            EXPECT_LE(fabsq(collinear(x, mu)), 2 * slope * unit) << "L" << i + 1 << ", MU " << mu;
        }
    }
}

}  // namespace
