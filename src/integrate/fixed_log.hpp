#pragma once
// The logarithms behind the exact step factor, in 128-bit fixed point: ln(m * 2^binade) * 2^100
// for m = significand / 2^63 in [1, 2).

#include <cstdint>

namespace integrate {

using i128 = __int128;

// From the double logarithm of m: within 2^52 units.
i128 rough_log(std::uint64_t significand, int binade);

// From a series in 128-bit fixed point: within 4 units.
i128 fine_log(std::uint64_t significand, int binade);

}  // namespace integrate
