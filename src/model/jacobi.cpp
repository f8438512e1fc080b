/*
 * Computes the Jacobi constant and its position-only part through one shared helper, which returns
 * an unrounded Ext so each caller rounds its final result once.
 */
#include "model/jacobi.hpp"

#include "arith/extended.hpp"

namespace model {

namespace {

using arith::Ext;
using arith::store;

// 2 Omega as an intermediate, from the distances stored as doubles.
Ext potential_part(double x, double y, double MU) {
    // The parameter hides the global model::MU that DERIV reads.
    const Ext mu = MU;
    const Ext dx1 = mu + x;
    // Grouped as in DERIV; another order could round differently.
    const Ext dx2 = (Ext{x} - 1) + mu;
    const Ext y2 = Ext{y} * y;
    const double R1 = store(arith::sqrt(dx1 * dx1 + y2));
    const double R2 = store(arith::sqrt(dx2 * dx2 + y2));
    return ((Ext{x} * x + y2) + (2 * (1 - mu)) / R1) + (2 * mu) / R2;
}

}  // namespace

double twice_potential(double x, double y, double MU) {
    return store(potential_part(x, y, MU));
}

double jacobi_constant(const State& Y, double MU) {
    const Ext speed2 = Ext{Y[2]} * Y[2] + Ext{Y[4]} * Y[4];
    return store(potential_part(Y[1], Y[3], MU) - speed2);
}

double jacobi_drift(double C_start, double C_now) {
    // Positive when C has grown.
    return store(Ext{C_now} - C_start);
}

}  // namespace model
