/*
 * Builds fixed-point logarithms as binade times ln 2 plus the mantissa's logarithm, from either
 * the maths library's double or an integer series, and takes such a logarithm to its expm1; no
 * state is shared.
 */
#include "integrate/exact_power/fixed_log.hpp"

#include <cmath>

#include "integrate/exact_power/wide_int.hpp"

namespace integrate::exact_power {

namespace {

using wide::product_shifted;
using wide::u128;
using wide::u64;

// ln 2 * 2^113, rounded to nearest.
constexpr i128 kLn2_113 =
    static_cast<i128>((u128{0x162e42fefa39eULL} << 64) | 0xf35793c7673007e6ULL);

// ln(significand / 2^63) * 2^127, from 2 atanh(s), s = (m - 1) / (m + 1) <= 1/3. The power falls
// ninefold or more a term, to 0 within 40 terms; every truncation is downwards, less than 3 units
// a term.
u128 log_significand_127(u64 significand) {
    const u64 a = significand - (u64{1} << 63);
    const u128 b = u128{significand} + (u64{1} << 63);
    const u128 numerator = u128{a} << 64;
    const u128 rest = numerator % b;
    // Divided in two steps because a * 2^127 can overflow 128 bits: rest < b < 2^65, so rest << 63
    // fits, and its quotient is below 2^63, clear of the first one's bits.
    const u128 s = ((numerator / b) << 63) | ((rest << 63) / b);
    const u128 s2 = product_shifted(s, s, 127);
    u128 sum = s;
    u128 power = s;
    for (unsigned k = 3; power != 0; k += 2) {
        power = product_shifted(power, s2, 127);
        sum += power / k;
    }
    return sum * 2;
}

}  // namespace

i128 rough_log(u64 significand, int binade) {
    const double m = std::ldexp(static_cast<double>(significand), -63);
    return ((binade * kLn2_113) >> 13) + static_cast<i128>(std::ldexp(std::log(m), 100));
}

i128 fine_log(u64 significand, int binade) {
    // Both parts are added at scale 2^113; even at binade -16445 the product stays below 2^127 in
    // magnitude.
    return (binade * kLn2_113 + static_cast<i128>(log_significand_127(significand) >> 14)) >> 13;
}

i128 expm1_units(i128 L) {
    const u128 magnitude = static_cast<u128>(L < 0 ? -L : L);
    const u128 half_square = product_shifted(magnitude, magnitude, kScale + 1);
    // L^2 / 2 times |L|, over 3, is |L|^3 / 6; the return restores its sign.
    const u128 sixth_cube = product_shifted(half_square, magnitude, kScale) / 3;
    return L + static_cast<i128>(half_square) +
           (L < 0 ? -static_cast<i128>(sixth_cube) : static_cast<i128>(sixth_cube));
}

}  // namespace integrate::exact_power
