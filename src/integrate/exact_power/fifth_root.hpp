#pragma once
// A double fifth root good to 2^-38 in a few dependent operations: the start of the step-size
// update's Newton step, which needs 2^-34.

#include <array>
#include <cstdint>

namespace integrate::exact_power {

namespace fifth_root_detail {

// x^(1/5) for x in [1, 32) by Newton's method, to within a unit or two of the last place.
constexpr double root(double x) {
    double r = 1.5;
    for (int n = 0; n < 60; ++n) {
        const double r2 = r * r;
        r = r - (r - x / (r2 * r2)) / 5;
    }
    return r;
}

// The mantissa's range [1, 2) in cells of 1/256: the fifth root and the reciprocal of each
// cell's centre.
inline constexpr int kCells = 256;
struct Cell {
    double root, reciprocal;
};
inline constexpr auto kCellTable = [] {
    std::array<Cell, kCells> cells{};
    for (int n = 0; n < kCells; ++n) {
        const double centre = 1 + (n + 0.5) / kCells;
        cells[n] = {root(centre), 1 / centre};
    }
    return cells;
}();
// 2^(j/5), j = 0 to 4.
inline constexpr std::array<double, 5> kPowers{1, root(2), root(4), root(8), root(16)};

}  // namespace fifth_root_detail

// x^(1/5) to within a relative 2^-38, for normal x; binade is set to floor(log2 of the result).
// A cell's centre c gives x^(1/5) = 2^k * 2^(j/5) * c^(1/5) * (1 + t)^(1/5), t = m / c - 1 at
// most 2^-9, and the series of (1 + t)^(1/5) to its cubic term leaves less than 2^-38.
// __builtin_bit_cast rather than std::bit_cast, which emscripten's C++ library lacks.
inline double fifth_root_estimate(double x, int& binade) {
    using namespace fifth_root_detail;
    const auto bits = __builtin_bit_cast(std::uint64_t, x);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    const int k = (exponent + 5 * 400) / 5 - 400;
    const int j = exponent - 5 * k;
    const Cell& cell = kCellTable[(bits >> 44) & (kCells - 1)];
    const double m =
        __builtin_bit_cast(double, (bits & 0xFFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    const double t = m * cell.reciprocal - 1;
    const double series = ((6.0 / 125 * t - 2.0 / 25) * t + 0.2) * t;
    const double scale = __builtin_bit_cast(double, static_cast<std::uint64_t>(k + 1023) << 52);
    binade = k;
    return (cell.root * kPowers[j] + cell.root * kPowers[j] * series) * scale;
}

}  // namespace integrate::exact_power
