// The step-size update against binary128: q^kFifth from libquadmath's powq, 113 bits accurate to
// within one unit, rounded to the 64-bit significand, decides the factor wherever it lies clear
// of a midpoint. Ratios over the whole range of the type, near 1, those of real runs, and ratios
// built to put q^kFifth or the product right at a rounding boundary.

#include "integrate/exact_power/step_factor.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "integrate/exact_power/exact_factor.hpp"

namespace {

using arith::Ext;
using integrate::exact_power::kFifth;
using integrate::exact_power::scaled_step;
using integrate::exact_power::step_factor;

// q^kFifth to 113 bits.
__float128 power(Ext q) {
    return powq(static_cast<__float128>(q), static_cast<__float128>(kFifth));
}

// How far p lies from the nearest midpoint between 64-bit neighbours, in units of their last
// place.
double from_midpoint(__float128 p) {
    int binade = 0;
    frexpq(p, &binade);
    const __float128 units = ldexpq(p, 64 - binade);
    const __float128 fraction = units - floorq(units);
    return static_cast<double>(fabsq(fraction - static_cast<__float128>(0.5)));
}

struct Tally {
    long operands = 0, factor_mismatches = 0, step_mismatches = 0, undecided = 0;
    long far_estimates = 0;
};

// How many 64-bit values from a to b, up to 9.
int units_apart(Ext a, Ext b) {
    int n = 0;
    for (; a != b && n < 9; ++n) {
        a = std::nextafter(a, b);
    }
    return n;
}

// Checks step_factor and scaled_step on q, and the driver's form of scaled_step on the double
// ratio TOL20 / ERRMAX nearest to q.
void check(Tally& tally, Ext q, double HSAVE) {
    ++tally.operands;
    const __float128 p = power(q);
    if (from_midpoint(p) < 0x1p-40) {  // beyond what powq can settle
        ++tally.undecided;
        return;
    }
    const Ext expected = static_cast<Ext>(p);
    if (step_factor(q) != expected) {
        ++tally.factor_mismatches;
        ADD_FAILURE() << "q = " << static_cast<double>(q);
    }
    // The walk reaches the factor from the estimate only from 3 units away or nearer.
    if (units_apart(arith::join(integrate::exact_power::step_factor_estimate(arith::split(q))),
                    expected) > 3) {
        ++tally.far_estimates;
    }
    if (scaled_step(HSAVE, q) != arith::store(Ext{HSAVE} * expected)) {
        ++tally.step_mismatches;
    }
    const double TOL20 = q > Ext{1} ? 5e-10 : 1e300;
    const double ERRMAX = arith::store(Ext{TOL20} / q);
    if (ERRMAX > 0 && std::isfinite(ERRMAX)) {
        const Ext ratio = Ext{TOL20} / Ext{ERRMAX};
        const __float128 pr = power(ratio);
        if (from_midpoint(pr) >= 0x1p-40 &&
            scaled_step(HSAVE, TOL20, ERRMAX) != arith::store(Ext{HSAVE} * static_cast<Ext>(pr))) {
            ++tally.step_mismatches;
        }
        // The trial step's estimate of ERRMAX only speeds the factor up: near, far or no number,
        // it never changes the step.
        const double exact = scaled_step(HSAVE, TOL20, ERRMAX);
        for (const double estimate :
             {ERRMAX * (1 + 0x1p-36), ERRMAX * (1 - 0x1p-35), ERRMAX * (1 + 0x1p-20), ERRMAX / 3,
              0.0, std::numeric_limits<double>::quiet_NaN()}) {
            if (scaled_step(HSAVE, TOL20, ERRMAX, estimate) != exact) {
                ++tally.step_mismatches;
            }
        }
    }
}

void expect_clean(const Tally& tally, long at_least) {
    EXPECT_GE(tally.operands, at_least);
    EXPECT_EQ(tally.factor_mismatches, 0);
    EXPECT_EQ(tally.step_mismatches, 0);
    EXPECT_EQ(tally.undecided, 0);
    EXPECT_EQ(tally.far_estimates, 0);
}

TEST(StepFactor, FifthIsOneFifthRoundedUp) {
    const arith::ExtParts parts = arith::split(kFifth);
    EXPECT_EQ(parts.significand, ((static_cast<unsigned __int128>(1) << 66) + 1) / 5);
    EXPECT_EQ(parts.exponent, -66);
    EXPECT_EQ(arith::join(parts), kFifth);
}

TEST(StepFactor, MatchesBinary128OverTheWholeRange) {
    std::mt19937_64 rng(20261224);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<int> exponent(-16445 - 63, 16383 - 64);
    Tally tally;
    for (int n = 0; n < 200000; ++n) {
        const Ext q = arith::join({false, bits(rng) | (std::uint64_t{1} << 63), exponent(rng)});
        check(tally, q, 0.01);
    }
    expect_clean(tally, 200000);
}

TEST(StepFactor, MatchesBinary128OnRunLikeRatios) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> log10_err(-20, -1);
    std::uniform_real_distribution<double> log10_h(-10, 1);
    Tally tally;
    for (int n = 0; n < 200000; ++n) {
        const double TOL20 = std::pow(10.0, -3 - n % 14) / 20;
        const double ERRMAX = std::pow(10.0, log10_err(rng)) + 1e-20;
        const double HSAVE = (n % 2 ? -1 : 1) * std::pow(10.0, log10_h(rng));
        check(tally, Ext{TOL20} / Ext{ERRMAX}, HSAVE);
    }
    expect_clean(tally, 200000);
}

// Within a few hundred units of 1 on either side, and a little further out.
TEST(StepFactor, MatchesBinary128NearOne) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> unit(0, 1);
    Tally tally;
    Ext below = 1;
    Ext above = 1;
    for (int n = 0; n < 500; ++n) {
        below = std::nextafter(below, Ext{0});
        above = std::nextafter(above, Ext{2});
        check(tally, below, 0.01);
        check(tally, above, 0.01);
    }
    for (int n = 0; n < 50000; ++n) {
        const Ext offset = Ext{unit(rng) - 0.5} * Ext{std::pow(10.0, -1 - 17 * unit(rng))};
        check(tally, Ext{1} + offset, 0.01);
    }
    expect_clean(tally, 50000);
}

// q built from a midpoint M so that q^kFifth falls within a small fraction of a unit of M, where
// the estimate cannot decide and the exact comparison must.
TEST(StepFactor, MatchesBinary128NextToMidpoints) {
    std::mt19937_64 rng(11);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<int> binade(-3000, 3000);
    Tally tally;
    for (int n = 0; n < 40000; ++n) {
        const std::uint64_t low = bits(rng) | (std::uint64_t{1} << 63);
        const int exponent = binade(rng);
        const __float128 mid = ldexpq(static_cast<__float128>(low) + 0.5, exponent);
        const Ext q = static_cast<Ext>(powq(mid, 1 / static_cast<__float128>(kFifth)));
        for (const Ext near : {std::nextafter(q, Ext{0}), q, std::nextafter(q, Ext{INFINITY})}) {
            check(tally, near, 0.01);
        }
    }
    expect_clean(tally, 120000);
}

// HSAVE * q^kFifth within a few units of the last extended place of a double or of the
// midpoint between two doubles, where the estimate's band straddles the rounding boundary.
TEST(StepFactor, MatchesBinary128AtRoundingBoundariesOfHc) {
    std::mt19937_64 rng(13);
    std::uniform_real_distribution<double> factor(0.3, 100);
    Tally tally;
    for (int n = 0; n < 50000; ++n) {
        const double HSAVE = 0.01;
        const double target = HSAVE * factor(rng);
        const __float128 t = static_cast<__float128>(target);
        const __float128 mid = n % 2 ? (t + nextafterq(t, 1)) / 2 : t;
        const __float128 f = mid / HSAVE * (1 + (n % 7 - 3) * 0x1p-63);
        check(tally, static_cast<Ext>(powq(f, 1 / static_cast<__float128>(kFifth))), HSAVE);
    }
    expect_clean(tally, 50000);
}

TEST(StepFactor, HandlesTheExtremes) {
    const double inf = INFINITY;
    EXPECT_EQ(scaled_step(0.01, Ext{1}), 0.01);
    EXPECT_EQ(scaled_step(0.01, Ext{0}), 0.0);
    EXPECT_EQ(scaled_step(-0.01, Ext{0}), -0.0);
    EXPECT_TRUE(std::signbit(scaled_step(-0.01, Ext{0})));
    EXPECT_EQ(scaled_step(0.01, Ext{inf}), inf);
    EXPECT_EQ(scaled_step(-0.01, Ext{inf}), -inf);
    EXPECT_TRUE(std::isnan(scaled_step(0.01, Ext{NAN})));
    EXPECT_TRUE(std::isnan(scaled_step(0.01, Ext{-1})));
    EXPECT_TRUE(std::isinf(scaled_step(1e300, Ext{1e300} * Ext{1e300})));
    // The driver's own form with a quotient beyond the range of doubles, and with none.
    EXPECT_EQ(scaled_step(0.01, 1e300, 1e-20), scaled_step(0.01, Ext{1e300} / Ext{1e-20}));
    EXPECT_EQ(scaled_step(0.01, 1e-300, 1e300), scaled_step(0.01, Ext{1e-300} / Ext{1e300}));
    EXPECT_EQ(scaled_step(0.01, 0.0, 1e-20), 0.0);
    EXPECT_TRUE(std::isnan(scaled_step(0.01, 5e-10, NAN)));
}

TEST(StepFactor, SmallAndLargeStepsKeepTheirBits) {
    Tally tally;
    for (const double HSAVE : {1e-300, -1e-310, 5e-324, 1e300, -1e308}) {
        for (const double ERRMAX : {1e-20, 3e-9, 0.7, 123.0}) {
            check(tally, Ext{5e-10} / Ext{ERRMAX}, HSAVE);
        }
    }
    expect_clean(tally, 20);
}

// The double fifth root the estimate starts from, against binary128's.
TEST(StepFactor, FifthRootEstimateIsWithinItsBound) {
    std::mt19937_64 rng(19);
    std::uniform_int_distribution<std::uint64_t> bits(0x0010000000000000, 0x7FEFFFFFFFFFFFFF);
    for (int n = 0; n < 200000; ++n) {
        const double x = std::bit_cast<double>(bits(rng));
        int binade = 0;
        const double r = integrate::exact_power::fifth_root_estimate(x, binade);
        const __float128 exact = powq(x, static_cast<__float128>(1) / 5);
        ASSERT_LE(fabsq(r / exact - 1), 0x1p-38) << x;
        ASSERT_EQ(binade, ilogbq(exact)) << x;
    }
}

}  // namespace
