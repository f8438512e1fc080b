#include "integrate/exact_power/exact_factor.hpp"

namespace integrate::exact_power {

using arith::ExtParts;
using wide::Big;
using wide::u128;
using wide::u64;

i128 relative_gap(const Big& fifth, u64 significand, int g) {
    // A midpoint within a few units of y has M^5 from 2^320 to 2^330 and q from 2^(g + 63) to
    // 2^(g + 64), so g from 256 to 267. The bounds keep the shifts below inside 448 bits.
    if (g < kScale) {  // q below 2^229: u above 2^90
        return kFarGap;
    }
    if (g > 320) {  // q at 2^384 or more: u below 2^-54 - 1
        return -kFarGap;
    }
    const Big scaled_q = wide::shifted_left(significand, g);
    const int order = wide::compare(fifth, scaled_q);
    const Big gap = order >= 0 ? wide::minus(fifth, scaled_q) : wide::minus(scaled_q, fifth);
    // |u| * significand * 2^166, rounded down; from 2^188 on |u| is 2^22 / significand or more.
    const Big x = wide::shifted_right(gap, g - kScale);
    if (x[6] | x[5] | x[4] | x[3] || x[2] >= (u64{1} << 60)) {
        return order * kFarGap;
    }
    // |u| * 2^166 rounded down, by a long division: below 2^188 / 2^63.
    const u128 high = (u128{x[2]} << 64) | x[1];
    const u128 q1 = high / significand;
    const u128 low = ((high % significand) << 64) | x[0];
    const u128 q0 = low / significand;
    return static_cast<i128>((q1 << 64) + q0) * order;
}

std::optional<Side> settle(i128 u, i128 L, i128 allowance) {
    // M^5 / q - 1 above expm1(L) puts M^5 above q * e^L = y^5.
    const i128 difference = u - expm1_units(L);
    if (difference > allowance) {
        return Side::below;
    }
    if (difference < -allowance) {
        return Side::above;
    }
    return std::nullopt;
}

Side side_from_gap(i128 u, i128 rough, u64 significand, int binade) {
    if (const std::optional<Side> side = settle(u, rough, kRoughAllowance)) {
        return *side;
    }
    const std::optional<Side> side = settle(u, fine_log(significand, binade), kFineAllowance);
    return side ? *side : Side::below;
}

Midpoints::Midpoints(const arith::ExtParts& q)
    : significand_(q.significand),
      exponent_(q.exponent),
      binade_(q.exponent + 63),
      rough_log_(rough_log(significand_, binade_)) {}

Side Midpoints::side(u128 mid, int mid_exponent) const {
    Big fifth{static_cast<u64>(mid), static_cast<u64>(mid >> 64)};
    for (int n = 0; n < 4; ++n) {
        fifth = wide::times(fifth, mid);
    }
    const i128 u = relative_gap(fifth, significand_, exponent_ - 5 * mid_exponent);
    return side_from_gap(u, rough_log_, significand_, binade_);
}

ExtParts walk_to_nearest(ExtParts f, const Midpoints& midpoints) {
    constexpr u64 kTop = u64{1} << 63;
    for (int pass = 0; pass < kWalkPasses; ++pass) {
        if (midpoints.side((u128{f.significand} << 1) | 1, f.exponent - 1) == Side::above) {
            f = f.significand == ~u64{0} ? ExtParts{false, kTop, f.exponent + 1}
                                         : ExtParts{false, f.significand + 1, f.exponent};
            continue;
        }
        // Below the bottom of a binade the last place is half as long.
        const bool bottom = f.significand == kTop;
        const u128 below = bottom ? (u128{1} << 65) - 1 : (u128{f.significand} << 1) - 1;
        if (midpoints.side(below, f.exponent - (bottom ? 2 : 1)) == Side::below) {
            f = bottom ? ExtParts{false, ~u64{0}, f.exponent - 1}
                       : ExtParts{false, f.significand - 1, f.exponent};
            continue;
        }
        break;
    }
    return f;
}

}  // namespace integrate::exact_power
