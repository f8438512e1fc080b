// The double printer against the C library's "%.17g", which rounds the exact binary value:
// doubles of every magnitude and bit pattern, and those whose exact value lies halfway between
// two 17-digit numbers, where the rounding goes to the even one.

#include "records/double_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
        std::array<char, records::kDoubleTextBytes> buffer{};
        const std::string ours(buffer.data(), records::write_double(buffer.data(), value));
        const std::string expected = library_17g(value);
        if (ours != expected && ++mismatches_ <= 10) {
            ADD_FAILURE() << std::hexfloat << value << ": " << ours << " against " << expected;
        }
    }

  private:
    int mismatches_ = 0;
};

TEST(DoubleText, IsPrintfsSeventeenDigitsForEveryBitPattern) {
    Comparison comparison;
    std::mt19937_64 rng(2024);
    for (int i = 0; i < 2'000'000; ++i) {
        comparison.check(std::bit_cast<double>(rng()));
    }
}

TEST(DoubleText, IsPrintfsSeventeenDigitsForTheMagnitudesOfAnOrbit) {
    Comparison comparison;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-60, 62);
    for (int i = 0; i < 2'000'000; ++i) {
        comparison.check(std::ldexp(mantissa(rng), exponent(rng)));
    }
}

TEST(DoubleText, RoundsHalfwayValuesToEven) {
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

TEST(DoubleText, IsPrintfsSeventeenDigitsAtTheEdgesOfEachNotation) {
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
          std::numeric_limits<double>::max(), 0x1p52, 0x1p53, 0x1p57 - 8,
          // the least and the greatest magnitudes written without the library
          0x1p-53, std::nextafter(0x1p-53, 0.0), 0x1p56, std::nextafter(0x1p56, 0.0)}) {
        comparison.check(value);
        comparison.check(-value);
    }
}

TEST(DoubleText, IsPrintfsSeventeenDigitsForEveryLengthAndEveryPlaceOfThePoint) {
    // From 1 to 17 significant digits, each at every decimal exponent around both notations:
    // trailing zeros of every count, and a point after each digit or none.
    Comparison comparison;
    const std::string digits = "12345678901234567";
    for (std::size_t length = 1; length <= digits.size(); ++length) {
        for (int exponent = -25; exponent <= 25; ++exponent) {
            for (const char last : {'1', '5', '9'}) {
                std::string text = digits.substr(0, length - 1);
                text.push_back(last);
                text.append("e").append(std::to_string(exponent));
                const double value = std::strtod(text.c_str(), nullptr);
                comparison.check(value);
                comparison.check(-value);
            }
        }
    }
    // 17 nines rounded up into a new first digit, at each exponent.
    for (int exponent = -330; exponent <= 308; ++exponent) {
        const std::string text =
            std::string("9.9999999999999999e").append(std::to_string(exponent));
        const double value = std::strtod(text.c_str(), nullptr);
        comparison.check(value);
        comparison.check(std::nextafter(value, 0.0));
    }
    for (std::int64_t n = 1; n < std::int64_t{1} << 62; n = n * 3 + 1) {
        comparison.check(static_cast<double>(n));
    }
    comparison.check(9.99999999999999999e22);
    comparison.check(12345678901234567.0);
    comparison.check(std::numeric_limits<double>::lowest());
    comparison.check(std::nextafter(std::numeric_limits<double>::min(), 0.0));
}

TEST(DoubleText, InRoomWritesTheSameAndStoresNothingBeyondItsRoom) {
    constexpr char kUntouched = '#';
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-60, 62);
    int mismatches = 0;
    for (int i = 0; i < 200'000 && mismatches < 10; ++i) {
        const double value =
            i % 2 == 0 ? std::bit_cast<double>(rng()) : std::ldexp(mantissa(rng), exponent(rng));
        std::array<char, records::kDoubleTextBytes> exact{};
        const std::string expected(exact.data(), records::write_double(exact.data(), value));
        std::array<char, records::kDoubleTextRoom + 8> room{};
        room.fill(kUntouched);
        const std::string ours(room.data(), records::write_double_in_room(room.data(), value));
        const bool beyond = std::any_of(room.begin() + records::kDoubleTextRoom, room.end(),
                                        [](char c) { return c != kUntouched; });
        if (ours != expected || beyond) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << value << ": " << ours << " against " << expected
                          << (beyond ? ", stored beyond its room" : "");
        }
    }
}

TEST(DoubleText, FiveAtOnceAreTheFiveOneByOneBetweenCommas) {
    // Values with and without a decimal of their own side by side: zero, subnormals, infinities
    // and NaNs among the magnitudes of an orbit.
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-60, 62);
    std::uniform_int_distribution<int> kind(0, 3);
    int mismatches = 0;
    for (int i = 0; i < 200'000 && mismatches < 10; ++i) {
        std::array<double, records::kDoublesAtOnce> values{};
        std::string expected;
        for (double& value : values) {
            switch (kind(rng)) {
                case 0:
                    value = std::bit_cast<double>(rng());
                    break;
                case 1:
                    value = std::bit_cast<double>(rng() >> 12);  // subnormal or zero
                    break;
                default:
                    value = std::ldexp(mantissa(rng), exponent(rng));
            }
            if (!expected.empty()) {
                expected.push_back(',');
            }
            expected.append(library_17g(value));
        }
        std::array<char, records::kDoublesRoom> line{};
        const std::string ours(line.data(), records::write_doubles_in_room(line.data(), values));
        if (ours != expected) {
            ++mismatches;
            ADD_FAILURE() << ours << " against " << expected;
        }
    }
}

}  // namespace
