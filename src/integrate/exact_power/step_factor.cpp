// q^kFifth rounded to a 64-bit significand, decided exactly: an estimate within a few units, then
// a walk to the nearest value that compares y = q^kFifth with the midpoints either side
// (exact_factor.hpp).

#include "integrate/exact_power/step_factor.hpp"

#include "integrate/exact_power/exact_factor.hpp"

namespace integrate::exact_power {

using arith::Ext;
using arith::ExtParts;

ExtParts step_factor_estimate(const ExtParts& q) {
    // q = m * 2^(5k + j), m in [1, 2), j in 0 to 4: q^(1/5) = 2^k * x^(1/5), x = m * 2^j.
    const int binade = q.exponent + 63;
    const int k = (binade >= 0 ? binade : binade - 4) / 5;
    const int j = binade - 5 * k;
    const Ext x = arith::join({false, q.significand, j - 63});
    // r within 2^-38 of x^(1/5), from x rounded to a double.
    int binade_of_root = 0;
    const Ext r{fifth_root_estimate(arith::store(x), binade_of_root)};
    // One Newton step: 2 * 2^-76 from the error of r; the three roundings of x / r^4, 4 * 2^-64
    // as r * r counts twice, 0.8 * 2^-64 after the division by 5; and 2^-64 for the last one:
    // root within 1.8 * 2^-64 of x^(1/5).
    const Ext r2 = r * r;
    const Ext root = r + (x / (r2 * r2) - r) / Ext{5.0};
    // y = q^(1/5) * e^(ln(q^(1/5)) * 2^-66), with ln(q^(1/5)) taken as (k + 0.5) ln 2, within
    // 0.35: another 0.09 * 2^-64, and 2^-64 for the rounding of the sum.
    const Ext estimate = root + root * Ext{(k + 0.5) * 0x1.62e42fefa39efp-1 * 0x1p-66};
    ExtParts f = arith::split(estimate);
    f.exponent += k;
    return f;
}

Ext step_factor(Ext q) {
    const ExtParts parts = arith::split(q);
    return arith::join(walk_to_nearest(step_factor_estimate(parts), Midpoints(parts)));
}

}  // namespace integrate::exact_power
