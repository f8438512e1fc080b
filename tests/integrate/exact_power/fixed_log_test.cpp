// The fixed-point logarithms and expm1 of the exact step factor against references good to well
// under a unit: ln(q) * 2^100 from binary128's logq for the significand and ln 2 to 226 bits for
// the binade, expm1 from its series in binary128 beside the exact linear term.

#include "integrate/exact_power/fixed_log.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cstdint>
#include <random>

namespace {

using integrate::exact_power::i128;
using u128 = unsigned __int128;

// ln 2 * 2^226 rounded down (bc -l: l(2) * 2^226): the top 100 bits, ln 2 * 2^100 rounded down,
// and the 126 below them.
constexpr u128 kLn2Whole = (u128{0xB17217F7DULL} << 64) | 0x1CF79ABC9E3B3980ULL;
constexpr u128 kLn2Fraction = (u128{0xFCBDABD03CD0C99ULL} << 64) | 0xCA62D8B628345D6EULL;

// |v - ln(m * 2^binade) * 2^100|, m = significand / 2^63: the binade's whole units taken off
// exactly in integers, what is left below 2^101 and so held exactly by binary128.
double log_error(i128 v, std::uint64_t significand, int binade) {
    const __float128 m = ldexpq(static_cast<__float128>(significand), -63);
    const __float128 rest =
        ldexpq(logq(m), 100) + binade * ldexpq(static_cast<__float128>(kLn2Fraction), -126);
    const i128 whole = binade * static_cast<i128>(kLn2Whole);
    return static_cast<double>(fabsq(static_cast<__float128>(v - whole) - rest));
}

TEST(FixedLog, LogarithmsAreWithinTheirBounds) {
    std::mt19937_64 rng(17);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<int> binade(-16445, 16383);
    double fine_worst = 0;
    for (int n = 0; n < 100000; ++n) {
        const std::uint64_t significand = bits(rng) | (std::uint64_t{1} << 63);
        // Near 1 from both sides, the ends of the range, and anywhere.
        const int b = n < 10 ? n - 5 : (n < 20 ? (n % 2 ? 16383 : -16445) : binade(rng));
        const double fine =
            log_error(integrate::exact_power::fine_log(significand, b), significand, b);
        ASSERT_LE(fine, 3) << significand << " " << b;
        ASSERT_LE(log_error(integrate::exact_power::rough_log(significand, b), significand, b),
                  0x1p52)
            << significand << " " << b;
        fine_worst = fine > fine_worst ? fine : fine_worst;
    }
    // Not so loose as to miss a lost unit either.
    EXPECT_GT(fine_worst, 0.5);
}

TEST(FixedLog, LogarithmsOfPowersOfTwoAndOfOne) {
    for (const int b : {-16445, -1, 0, 1, 16383}) {
        EXPECT_LE(
            log_error(integrate::exact_power::fine_log(std::uint64_t{1} << 63, b), 1ULL << 63, b),
            3)
            << b;
    }
    EXPECT_EQ(integrate::exact_power::fine_log(std::uint64_t{1} << 63, 0), 0);
    EXPECT_EQ(integrate::exact_power::rough_log(std::uint64_t{1} << 63, 0), 0);
}

// expm1(x) - x = x^2 / 2 + x^3 / 6 + x^4 / 24 + ..., x = L * 2^-166, in units of 2^-166.
double expm1_error(i128 L) {
    const __float128 x = ldexpq(static_cast<__float128>(L), -integrate::exact_power::kScale);
    const __float128 rest = x * x / 2 + x * x * x / 6 + x * x * x * x / 24;
    const i128 beyond_L = integrate::exact_power::expm1_units(L) - L;
    return static_cast<double>(
        fabsq(static_cast<__float128>(beyond_L) - ldexpq(rest, integrate::exact_power::kScale)));
}

TEST(FixedLog, Expm1IsWithinItsBound) {
    std::mt19937_64 rng(23);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<int> size(0, 113);
    for (int n = 0; n < 100000; ++n) {
        const u128 wide = (u128{bits(rng)} << 64) | bits(rng);
        const i128 magnitude = static_cast<i128>(wide >> (127 - size(rng)));  // below 2^114
        const i128 L = n % 2 ? magnitude : -magnitude;
        ASSERT_LE(expm1_error(L), 3) << static_cast<double>(L);
    }
    const i128 largest = (i128{1} << 114) - 1;
    for (const i128 L : {i128{0}, i128{1}, i128{-1}, largest, -largest}) {
        EXPECT_LE(expm1_error(L), 3) << static_cast<double>(L);
    }
    EXPECT_EQ(integrate::exact_power::expm1_units(0), 0);
}

}  // namespace
