// The trace's numbers against the C library's "%.17g", which rounds the exact binary value:
// doubles of every magnitude and bit pattern, and those whose exact value lies halfway between
// two 17-digit numbers, where the rounding goes to the even one.

#include "dialogue/trace_number.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

std::string library_17g(double value) {
    std::array<char, 64> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.17g", value);
    return {buffer.data(), static_cast<std::size_t>(length)};
}

// Reports the first few values that differ, with their bits.
class Comparison {
  public:
    void check(double value) {
        std::array<char, dialogue::kTraceNumberBytes> buffer{};
        const std::string ours(buffer.data(), dialogue::write_trace_number(buffer.data(), value));
        const std::string expected = library_17g(value);
        if (ours != expected && ++mismatches_ <= 10) {
            ADD_FAILURE() << std::hexfloat << value << ": " << ours << " against " << expected;
        }
    }

  private:
    int mismatches_ = 0;
};

TEST(TraceNumber, IsPrintfsSeventeenDigitsForEveryBitPattern) {
    Comparison comparison;
    std::mt19937_64 rng(2024);
    for (int i = 0; i < 2'000'000; ++i) {
        comparison.check(std::bit_cast<double>(rng()));
    }
}

TEST(TraceNumber, IsPrintfsSeventeenDigitsForTheMagnitudesOfAnOrbit) {
    Comparison comparison;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-60, 62);
    for (int i = 0; i < 2'000'000; ++i) {
        comparison.check(std::ldexp(mantissa(rng), exponent(rng)));
    }
}

TEST(TraceNumber, RoundsHalfwayValuesToEven) {
    // m * 2^-q has q decimal places and ends in 5; with 18 significant digits, the 17th is
    // rounded from an exact half.
    Comparison comparison;
    int halfway = 0;
    for (int q = 1; q <= 80; ++q) {
        for (std::uint64_t m = 1; m < 4096; m += 2) {
            const double value = std::ldexp(static_cast<double>(m), -q);
            std::array<char, 64> exact{};
            std::snprintf(exact.data(), exact.size(), "%.40e", value);
            const std::string digits = std::string(exact.data(), 1) + (exact.data() + 2);
            halfway += digits.find_last_not_of('0', digits.find('e') - 1) == 17;
            comparison.check(value);
            comparison.check(-value);
        }
    }
    EXPECT_GT(halfway, 100);  // the cases this test is about are among them
    EXPECT_EQ(library_17g(0x1p-25), "2.9802322387695312e-08");
}

TEST(TraceNumber, IsPrintfsSeventeenDigitsAtTheEdgesOfEachNotation) {
    Comparison comparison;
    for (int k = -330; k <= 310; ++k) {
        const double power = std::pow(10.0, k);
        double below = power;
        double above = power;
        for (int i = 0; i < 4; ++i) {
            comparison.check(below);
            comparison.check(above);
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, std::numeric_limits<double>::infinity());
        }
        comparison.check(9.99999999999999999 * power);
        comparison.check(0.99999999999999995 * power);
    }
    for (const double value :
         {0.0, -0.0, std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
          std::numeric_limits<double>::max(), 0x1p52, 0x1p53, 0x1p57 - 8}) {
        comparison.check(value);
        comparison.check(-value);
    }
}

}  // namespace
