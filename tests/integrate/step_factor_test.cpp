// The fast step-size update against its reference form, glibc's powl: random steps and ratios
// over the whole range the driver can produce, and ratios built to put the product right at a
// rounding boundary of the double it is stored in, where only the fallback can decide.

#include "integrate/step_factor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using integrate::kFifth;
using integrate::scaled_step;
using model::Ext;

double reference(double HSAVE, Ext q) {
    return static_cast<double>(HSAVE * std::pow(q, kFifth));
}

TEST(ScaledStep, FifthIsRoundedToExtendedPrecision) {
    EXPECT_EQ(kFifth, 0.2L);
    EXPECT_NE(static_cast<double>(kFifth), kFifth);
}

TEST(ScaledStep, MatchesPowlOnRandomRatios) {
    std::mt19937_64 rng(20261222);
    std::uniform_real_distribution<double> log10_q(-25, 25);
    std::uniform_real_distribution<double> log10_h(-10, 1);
    int mismatches = 0;
    for (int n = 0; n < 400000; ++n) {
        const Ext q = std::pow(10.0L, Ext{log10_q(rng)});
        const double HSAVE = (n % 2 ? -1 : 1) * std::pow(10.0, log10_h(rng));
        if (scaled_step(HSAVE, q) != reference(HSAVE, q)) {
            ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The ratios of a real run: TOL / 20 over ERRMAX for tolerances from 1E-3 to 1E-16.
TEST(ScaledStep, MatchesPowlOnRunLikeRatios) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> log10_err(-20, -1);
    int mismatches = 0;
    for (int n = 0; n < 200000; ++n) {
        const double TOL = std::pow(10.0, -3 - n % 14);
        const double TOL20 = TOL / 20;
        const double ERRMAX = std::pow(10.0, log10_err(rng)) + 1e-20;
        const Ext q = TOL20 / Ext{ERRMAX};
        const double HSAVE = 0.01 * (1 + (n % 97) / 97.0);
        if (scaled_step(HSAVE, q) != reference(HSAVE, q)) {
            ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// q chosen so that HSAVE * q^(1/5) falls within a few units of the last extended place of the
// midpoint between two adjacent doubles, or of a double itself.
TEST(ScaledStep, MatchesPowlAtRoundingBoundaries) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> factor(0.3, 100);
    int mismatches = 0;
    for (int n = 0; n < 50000; ++n) {
        const double HSAVE = 0.01;
        const double target = HSAVE * factor(rng);
        const Ext mid = n % 2 ? (Ext{target} + std::nextafter(target, 1.0)) / 2 : Ext{target};
        const Ext f = mid / HSAVE;
        const Ext q = std::pow(f, 5.0L) * (1 + (n % 7 - 3) * 0x1p-63L);
        if (scaled_step(HSAVE, q) != reference(HSAVE, q)) {
            ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ScaledStep, HandlesTheExtremes) {
    const Ext qs[] = {1.0L,   20.0L,   1 / 20.0L, 1E-300L, 1E300L,   1E-301L,
                      1E301L, 1E-400L, 1E400L,    5E318L,  1E-4000L, 1E4000L};
    for (const Ext q : qs) {
        for (const double HSAVE : {0.01, -1e-10, 1e300}) {
            EXPECT_EQ(scaled_step(HSAVE, q), reference(HSAVE, q)) << static_cast<double>(q);
        }
    }
    EXPECT_EQ(scaled_step(0.01, 1.0L), 0.01);
    EXPECT_TRUE(std::isnan(scaled_step(0.01, NAN)));
    EXPECT_TRUE(std::isinf(scaled_step(1e300, 1E400L)));
}

}  // namespace
