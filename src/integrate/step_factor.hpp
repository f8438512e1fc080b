#pragma once
// The step-size update HC = HSAVE * q^(1/5), q = TOL20 / ERRMAX: the factor is an intermediate of
// that one expression, so it carries a 64-bit significand, with the exponent 1/5 itself rounded
// to that precision, and only the product is rounded to double.
//
// The reference form is powl, but glibc's powl costs more than the rest of a step together. So
// the factor is first estimated: a double fifth root refined by one extended Newton step, then
// corrected for kFifth being 1/5 * (1 + 2^-66) rather than 1/5. The estimate lies within a
// relative 2^-61.6 of powl's result (2^-63 from the Newton arithmetic, 2^-64 from the correction,
// one unit in the last place for powl itself), so when both ends of a band of 2^-60 around it
// round to the same HC, that is the HC powl gives, rounding being monotonic. Only near a rounding
// boundary (about one update in a hundred), or for q far outside the range of doubles, is powl
// called.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/extended.hpp"

namespace integrate {

inline constexpr model::Ext kFifth = model::Ext{1} / 5;

// q^kFifth as glibc's powl gives it.
inline long double pow_fifth(long double q) {
    return std::pow(q, 1.0L / 5);
}

// Stand-in for the software float until the fifth root is decided exactly without powl: a round
// trip through long double, exact where that is the x87 type, so that such a build makes the x87
// build's runs; where long double is wider, its powl rounded to the 64-bit significand.
inline model::SoftExt pow_fifth(model::SoftExt q) {
    return model::from_long_double(pow_fifth(model::to_long_double(q)));
}

// HSAVE * q^kFifth rounded to double, as powl forms it.
inline double scaled_step(double HSAVE, model::Ext q) {
    using model::Ext;
    using model::store;
    if (q > Ext{1E-300} && q < Ext{1E300}) {
        const double r0 = std::pow(static_cast<double>(q), 0.2);
        const Ext r = r0;
        const Ext r2 = r * r;
        const Ext r1 = r + (q / (r2 * r2) - r) / 5;
        // q^kFifth = q^(1/5) * (1 + ln(r) * 2^-66) to well within 2^-67; ln(r) from r0's
        // binary exponent, to within 0.35.
        std::uint64_t r0_bits = 0;  // memcpy, not bit_cast: emscripten's C++ library lacks it
        std::memcpy(&r0_bits, &r0, sizeof r0_bits);
        const int binade = static_cast<int>((r0_bits >> 52) & 0x7FF) - 1023;
        const Ext f = r1 + r1 * ((Ext(binade) + 0.5) * 0.6931471805599453 * 0x1p-66);
        const Ext band = f * 0x1p-60;
        const double low = store(HSAVE * (f - band));
        const double high = store(HSAVE * (f + band));
        if (low == high) {
            return low;
        }
    }
    return store(HSAVE * pow_fifth(q));
}

}  // namespace integrate
