// Equations of motion of the planar circular restricted three-body problem, each acceleration one
// expression in extended precision whose operation order is fixed by the parentheses below.
// Squares and cubes are products, so negative differences need no care; the cubes are taken of
// the distances as stored in double.

#include "model/deriv.hpp"

#include <cmath>

#include "arith/extended.hpp"

namespace model {

using arith::Ext;
using arith::store;

void DERIV(const double& /*T*/, const State& Y, State& YP) {
    const Ext mu = MU;
    const Ext x = Y[1];
    const Ext y = Y[3];
    const Ext dx1 = mu + x;        // x relative to the first primary
    const Ext dx2 = (x - 1) + mu;  // x relative to the second primary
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
}

}  // namespace model
