#pragma once
// The step-size update HC = HSAVE * q^kFifth, q = TOL20 / ERRMAX. The factor is an intermediate
// of that one expression: q^kFifth rounded to nearest with a 64-bit significand, the exponent
// kFifth being 1/5 itself rounded to that precision, (1/5) * (1 + 2^-66). Only the product is
// rounded to double. The factor is decided from its definition with Ext's operators and integer
// arithmetic, so it is the same wherever Ext rounds to nearest with a 64-bit significand; the
// maths library's log only gives a first guess, its error allowed for many times over.
//
// Most updates are settled by an estimate: a double fifth root from a table and a short series,
// refined by one extended Newton step and corrected for the exponent exceeding 1/5. Its product
// with HSAVE lies within 2^-62 of the exact product HSAVE * q^kFifth, so when both ends of a band
// of 2^-60 around it round to the same HC, that HC is the one the exact factor gives, rounding
// being monotonic. The rest, about one update in a hundred, and every q outside [1E-300, 1E300],
// take the exact factor.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "arith/extended.hpp"
#include "integrate/exact_power/fifth_root.hpp"

namespace integrate::exact_power {

// 1/5 with a 64-bit significand: exactly (1/5) * (1 + 2^-66).
inline const arith::Ext kFifth = arith::Ext{1.0} / arith::Ext{5.0};

// q^kFifth rounded to nearest with a 64-bit significand, for finite q > 0.
arith::Ext step_factor(arith::Ext q);

// HSAVE * q^kFifth rounded to double, for any q: 0 and infinity give 0 and infinity, a
// negative q or NaN gives NaN.
inline double scaled_step(double HSAVE, arith::Ext q) {
    using arith::Ext;
    using arith::store;
    if (q > Ext{0.0} && q < Ext{std::numeric_limits<double>::infinity()}) {
        return store(Ext{HSAVE} * step_factor(q));
    }
    if (q < Ext{0.0}) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return store(Ext{HSAVE} * (q == Ext{0.0} ? Ext{0.0} : q));
}

// HSAVE * (TOL20 / ERRMAX)^kFifth rounded to double, with the trial step's estimate of ERRMAX
// (error_norm.hpp) to start the fifth root from: all but the four extended operations of HC's
// last line are formed from the estimate while ERRMAX itself is still being rounded. An estimate
// within 2^-34 of ERRMAX gives a root r0 within 2^-35.9 of (TOL20 / ERRMAX)^(1/5), after the Newton
// step within 2^-70; one that is not, or is no number, takes the exact factor.
inline double scaled_step(double HSAVE, double TOL20, double ERRMAX, double estimate) {
    using arith::Ext;
    using arith::store;
    const double rough = TOL20 / estimate;
    if (rough > 1E-300 && rough < 1E300 && std::fabs(estimate - ERRMAX) <= ERRMAX * 0x1p-34) {
        int binade = 0;
        const double r0 = fifth_root_estimate(rough, binade);
        // q^kFifth = q^(1/5) * (1 + L) to well within 2^-100, L = ln(q^(1/5)) * 2^-66 with the
        // logarithm taken from the binary exponent of the root to within 0.35.
        const double L = (binade + 0.5) * 0x1.62e42fefa39efp-1 * 0x1p-66;
        // Far enough from the double range's bottom for a band relative to the product.
        const double size = std::fabs(HSAVE * r0);
        const double band = size * 0x1p-60;
        // The Newton step r + (q - r^5) * r / (5 q), with q = TOL20 / ERRMAX, is
        // r + (TOL20 - r^5 ERRMAX) * r / (5 TOL20): only ERRMAX's product needs ERRMAX, and the
        // divisor, needing few digits, none. Times HSAVE, and with r * L added as TOL20 * 5 L:
        const Ext r{r0};
        const Ext r2 = r * r;
        const Ext P = Ext{HSAVE} * r;
        const Ext N = P * (Ext{0.2} / Ext{TOL20});
        const Ext target = Ext{TOL20} + Ext{TOL20} * Ext{5 * L};
        const Ext HC = P + (target - r2 * r2 * r * Ext{ERRMAX}) * N;
        const double low = store(HC - Ext{band});
        const double high = store(HC + Ext{band});
        if (low == high && size > 0x1p-960) {
            return low;
        }
    }
    return scaled_step(HSAVE, Ext{TOL20} / Ext{ERRMAX});
}

// The same from ERRMAX alone.
inline double scaled_step(double HSAVE, double TOL20, double ERRMAX) {
    return scaled_step(HSAVE, TOL20, ERRMAX, ERRMAX);
}

}  // namespace integrate::exact_power
