// DERIV at the starts of the built-in orbits and at a general point, the exact symmetries of the
// equations, and the libration points as near-equilibria.

#include "model/deriv.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arith/extended.hpp"
#include "model/builtin_cases.hpp"

namespace {

using model::State;

using model::kBuiltinCases;
constexpr double kMuEarthMoon = model::kEarthMoonMU;  // built-in cases 1 and 3
constexpr double kMuCase2 = kBuiltinCases[1].MU;

State at(double x, double vx, double y, double vy) {
    return State{0, x, vx, y, vy};
}

State deriv(double mu, const State& Y, double T = 0.0) {
    model::MU = mu;
    State YP{};
    model::DERIV(T, Y, YP);
    return YP;
}

struct Point {
    std::string name;
    double mu;
    State Y;
    State YP;  // the exact doubles of this program's arithmetic
    double about_yp2;
    double about_yp4;
};

class DerivAt : public testing::TestWithParam<Point> {};

TEST_P(DerivAt, GivesTheExactDerivative) {
    const Point& p = GetParam();
    const State YP = deriv(p.mu, p.Y);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(YP[i], p.YP[i]) << "component " << i;
    }
    EXPECT_EQ(YP[1], p.Y[2]);
    EXPECT_EQ(YP[3], p.Y[4]);
    EXPECT_NEAR(YP[2], p.about_yp2, 0.005);
    EXPECT_NEAR(YP[4], p.about_yp4, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Points, DerivAt,
    testing::Values(Point{"StartOfCase1", kMuEarthMoon, kBuiltinCases[0].start(),
                          at(0, -0x1.dc4db8f4180b7p+3, -0x1.44a06a67c19f1p+1, 0), -14.88, 0},
                    Point{"StartOfCase2", kMuCase2, kBuiltinCases[1].start(),
                          at(0, -0x1.63c1e6ea6776bp+1, -0x1.5fb2ab8181279p+1, 0), -2.78, 0},
                    Point{"StartOfCase3", kMuEarthMoon, kBuiltinCases[2].start(),
                          at(0, 0x1.76863857aefd9p+1, 0x1.0878688b488cdp+1, 0), 2.93, 0},
                    Point{"GeneralPoint", kMuEarthMoon, at(0.5, 0.1, 0.2, 0.3),
                          at(0.1, -0x1.e7467980d9be4p+0, 0.3, -0x1.348a982ab053p+0), -1.90, -1.21}),
    [](const testing::TestParamInfo<Point>& info) { return info.param.name; });

TEST(Deriv, HasNoYAccelerationOnTheAxisMovingAcrossIt) {
    for (const double x : {-3.0, -1.6, -0.5, 0.3, 0.9, 1.2, 2.84}) {
        for (const double vy : {-2.5, 0.0, 1.0}) {
            EXPECT_EQ(deriv(kMuEarthMoon, at(x, 0, 0, vy))[4], 0.0) << x << " " << vy;
        }
    }
}

TEST(Deriv, MirrorImageIsExact) {
    const State points[] = {at(0.5, 0.1, 0.2, 0.3), at(-1.2, -0.7, 0.9, 0.05),
                            at(0.98, 0.013, -0.004, -1.7), at(2.840829343, 0.3, 1e-9, -2.7)};
    for (const State& Y : points) {
        const State mirror = at(Y[1], -Y[2], -Y[3], Y[4]);
        const State YP = deriv(kMuEarthMoon, Y);
        const State YPm = deriv(kMuEarthMoon, mirror);
        EXPECT_EQ(YPm[1], -YP[1]);
        EXPECT_EQ(YPm[2], YP[2]);
        EXPECT_EQ(YPm[3], YP[3]);
        EXPECT_EQ(YPm[4], -YP[4]);
    }
}

TEST(Deriv, IgnoresTimeAndTheUnusedElements) {
    State Y = at(0.5, 0.1, 0.2, 0.3);
    const State reference = deriv(kMuEarthMoon, Y);
    Y[0] = 7;
    Y[5] = NAN;
    Y[10] = 1e300;
    for (const double T : {-1e9, 0.0, 3.5, 1e300}) {
        State YP{};
        YP[0] = 42;
        YP[5] = 43;
        model::MU = kMuEarthMoon;
        model::DERIV(T, Y, YP);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(YP[i], reference[i]);
        }
        EXPECT_EQ(YP[0], 42);
        EXPECT_EQ(YP[5], 43);
    }
}

// The points the built-in cases mark as L1 and L3 are close to equilibria; a sign slip in the
// position of either primary moves the acceleration there by whole units.
TEST(Deriv, LibrationPointsAreNearEquilibria) {
    const State l1 = deriv(kMuEarthMoon, at(0.836892919, 0, 0, 0));
    const State l3 = deriv(kMuEarthMoon, at(-1.005064527, 0, 0, 0));
    EXPECT_NEAR(l1[2], -4.0e-7, 0.05e-7);
    EXPECT_NEAR(l3[2], -1.1e-8, 0.05e-8);
    EXPECT_EQ(l1[4], 0.0);
    EXPECT_EQ(l3[4], 0.0);
}

// Far from both primaries the attraction is that of a unit mass at the centre of mass, so the
// radial acceleration of a body at rest tends to r - 1/r^2.
TEST(Deriv, FarFieldIsOneMassAtTheCentre) {
    for (const double r : {50.0, -80.0}) {
        const State YP = deriv(kMuEarthMoon, at(r, 0, 0, 0));
        const double expected = r - std::copysign(1.0 / (r * r), r);
        EXPECT_NEAR(YP[2], expected, 1e-6);
    }
}

}  // namespace
