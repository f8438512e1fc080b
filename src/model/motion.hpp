#pragma once
// The motion's accelerations, shared by DERIV and the variational equations so that both give
// the same bits: each acceleration one expression in extended precision whose operation order is
// fixed by the parentheses below. Squares and cubes are products, so negative differences need no
// care; the cubes are taken of the distances as stored in double. What the accelerations are
// formed from is handed back for the second derivatives of the potential.

#include "arith/extended.hpp"
#include "model/deriv.hpp"

namespace model {

struct MotionTerms {
    arith::Ext mu;
    arith::Ext mu1;  // 1 - MU
    arith::Ext dx1;  // x relative to the first primary
    arith::Ext dx2;  // x relative to the second primary
    arith::Ext y2;
    arith::Ext r1c;  // the cubes of the stored distances
    arith::Ext r2c;
    double R1;  // the distances to the primaries, as stored
    double R2;
};

// YP[1..4] = dY[1..4]/dt for Y[1..4], for the mass ratio MU; Y and YP are DERIV's State or any
// array that begins with it.
template <class St>
[[gnu::always_inline]] inline MotionTerms motion(const St& Y, St& YP) {
    using arith::Ext;
    using arith::store;
    const Ext mu = MU;
    const Ext x = Y[1];
    const Ext y = Y[3];
    const Ext dx1 = mu + x;
    const Ext dx2 = (x - 1) + mu;
    const Ext y2 = y * y;
    const double R1 = store(arith::sqrt(dx1 * dx1 + y2));
    const double R2 = store(arith::sqrt(dx2 * dx2 + y2));
    const Ext r1c = (Ext{R1} * R1) * R1;
    const Ext r2c = (Ext{R2} * R2) * R2;
    const Ext mu1 = 1 - mu;
    YP[1] = Y[2];
    YP[2] = store(((2 * Ext{Y[4]} + x) - (dx1 * mu1) / r1c) - (dx2 * mu) / r2c);
    YP[3] = Y[4];
    YP[4] = store(((-2 * Ext{Y[2]} + y) - (y * mu1) / r1c) - (y * mu) / r2c);
    return {mu, mu1, dx1, dx2, y2, r1c, r2c, R1, R2};
}

}  // namespace model
