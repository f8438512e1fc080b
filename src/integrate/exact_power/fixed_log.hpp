#pragma once
// The logarithms behind the exact step factor, and the exponential that undoes them, in 128-bit
// fixed point. A logarithm here is ln(q) * 2^100 for q = m * 2^binade, m = significand / 2^63 in
// [1, 2). Read in units of 2^-166, that same integer is L = ln(q) * 2^-66: (q^kFifth)^5 = q * e^L.
// Any q with a 64-bit significand, binade from -16445 to 16383, has |ln q| below 11400, so |L|
// stays below 2^114 units.

#include <cstdint>

namespace integrate::exact_power {

using i128 = __int128;

// The unit of the fixed-point values: 2^-kScale.
inline constexpr int kScale = 166;

// From the double logarithm of m: within 2^52 units, sixteen times what rounding m to a double and
// a log within one unit of its last place can give (2^48).
i128 rough_log(std::uint64_t significand, int binade);

// From a series in 128-bit fixed point: within 3 units. The binade's share carries the rounding of
// ln 2 * 2^113 times at most 16445, 1.004 units; the series and the two truncations lie below the
// truth by less than 1.01 units.
i128 fine_log(std::uint64_t significand, int binade);

// expm1(L * 2^-166) * 2^166 for |L| below 2^114, to its cubic term: within 3 units. The quartic
// term is below 2^-48 units; the square and the cube are truncated, the cube twice.
i128 expm1_units(i128 L);

}  // namespace integrate::exact_power
