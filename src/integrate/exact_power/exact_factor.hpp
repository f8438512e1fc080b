#pragma once
// The parts of the exact step factor y = q^kFifth rounded to a 64-bit significand
// (step_factor.hpp): an estimate, a walk from it to the nearest value, and where y lies against
// each midpoint M between two candidates that the walk asks about. For a midpoint, M < y exactly
// when u = M^5 / q - 1 < expm1(L), L = ln(q) * 2^-66 (fixed_log.hpp): u is formed exactly in
// integers, expm1(L) from a rough logarithm and, where that cannot tell, a fine one.
//
// Each allowance covers the error of u - expm1(L) formed from a logarithm: that logarithm's
// error, on expm1's slope e^L below 1 + 2^-51, expm1's 3 units and u's 1. So a difference
// beyond the allowance has the sign of the exact one.

#include <cstdint>
#include <optional>

#include "arith/extended.hpp"
#include "integrate/exact_power/fixed_log.hpp"
#include "integrate/exact_power/wide_int.hpp"

namespace integrate::exact_power {

// Where y lies against a midpoint M.
enum class Side { below, above };

// The rough logarithm's 2^52 units, 2 more from the slope, 3 and 1: under 2^52 + 6, so 2^53.
inline constexpr i128 kRoughAllowance = i128{1} << 53;
// The fine logarithm's 3 units and 4 more: under 8, so 64 is ample. A difference of 64 or less
// leaves y within 72 / (5 * 2^102) < 2^-98 units of M, as u - expm1(L) = e^L * ((M / y)^5 - 1)
// is about 5 (M - y) / y, and y is below 2^64 of its units.
inline constexpr i128 kFineAllowance = 64;

// What a gap of 2^-41 or more stands for: beyond every gap formed exactly (below 2^125), and
// beyond either allowance from any expm1(L) (below 2^114 in magnitude), so it settles by its sign.
inline constexpr i128 kFarGap = i128{1} << 125;

// u = M^5 / q - 1 in units of 2^-166, rounded towards zero, for M^5 = fifth below 2^330 and
// q = significand * 2^g, significand from 2^63 to 2^64 - 1; or kFarGap with the sign of u where
// |u| is 2^22 / significand or more (2^-42 to 2^-41).
i128 relative_gap(const wide::Big& fifth, std::uint64_t significand, int g);

// Where y lies against M, if u - expm1(L) is beyond the allowance.
std::optional<Side> settle(i128 u, i128 L, i128 allowance);

// Where y lies against M, from u and the rough logarithm of q = significand * 2^(binade - 63),
// and where that leaves the side open from the fine one. Where the fine one does too, M is taken
// to lie above y: y is rounded down. y is irrational for every q but 1, so it never falls on a
// midpoint; of the 2^78 values of q, about 2^-19 are expected to bring it within 2^-98 units.
Side side_from_gap(i128 u, i128 rough_log, std::uint64_t significand, int binade);

// Where y lies against the midpoints M of one q.
class Midpoints {
  public:
    explicit Midpoints(const arith::ExtParts& q);

    // For M = mid * 2^mid_exponent, mid from 2^64 to 2^65 - 1.
    [[nodiscard]] Side side(unsigned __int128 mid, int mid_exponent) const;

  private:
    std::uint64_t significand_;
    int exponent_;
    int binade_;
    i128 rough_log_;
};

// y within 3 units of its last place, as f = significand * 2^exponent: at most 2.9 * 2^-64 * y
// from it, and the nearest value within half a unit more.
arith::ExtParts step_factor_estimate(const arith::ExtParts& q);

// The walk's passes: one per unit moved and one that ends it.
inline constexpr int kWalkPasses = 4;

// The 64-bit value nearest to y from a start within 3 units of it. Each pass moves one unit
// towards y or ends the walk; the sides are monotonic in M, as neighbouring midpoints differ by far
// more than an allowance, so the walk never turns back, and it ends within kWalkPasses passes.
arith::ExtParts walk_to_nearest(arith::ExtParts start, const Midpoints& midpoints);

}  // namespace integrate::exact_power
