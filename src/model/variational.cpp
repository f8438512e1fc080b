// The variational equations in the program's arithmetic: the motion's four components are
// DERIV's own expressions (motion.hpp), so that they give the same bits; the second derivatives of
// Omega are named doubles formed from the same stored distances, and each component of A Phi is
// one extended expression with its order fixed by the parentheses, so that every platform
// computes the same doubles.

#include "model/variational.hpp"

#include "arith/extended.hpp"
#include "model/motion.hpp"

namespace model {

using arith::Ext;
using arith::store;

VariationalState variational_start(const State& Y) {
    VariationalState V{};
    for (int i = 1; i <= 4; ++i) {
        V[i] = Y[i];
    }
    for (int k = 0; k < 4; ++k) {
        V[phi_index(k, k)] = 1.0;
    }
    return V;
}

void variational_deriv(const double& /*T*/, const VariationalState& Y, VariationalState& YP) {
    const MotionTerms m = motion(Y, YP);
    const double R1 = m.R1;
    const double R2 = m.R2;
    const Ext dx1 = m.dx1;
    const Ext dx2 = m.dx2;
    const Ext y = Y[3];
    const Ext y2 = m.y2;

    // (1 - MU) / r1^3 and MU / r2^3, then three times each over r^2 more: the terms of
    // Omega's second derivatives.
    const double P1 = store(m.mu1 / m.r1c);
    const double P2 = store(m.mu / m.r2c);
    const double Q1 = store((3 * Ext{P1}) / (Ext{R1} * R1));
    const double Q2 = store((3 * Ext{P2}) / (Ext{R2} * R2));
    const double OXX = store(((1 - Ext{P1}) - P2) + ((Q1 * dx1) * dx1 + (Q2 * dx2) * dx2));
    const double OYY = store(((1 - Ext{P1}) - P2) + (Q1 + Ext{Q2}) * y2);
    const double OXY = store((Q1 * dx1 + Q2 * dx2) * y);

    for (int j = 0; j < 4; ++j) {
        const Ext phi_x = Y[phi_index(0, j)];
        const Ext phi_xdot = Y[phi_index(1, j)];
        const Ext phi_y = Y[phi_index(2, j)];
        const Ext phi_ydot = Y[phi_index(3, j)];
        YP[phi_index(0, j)] = Y[phi_index(1, j)];
        YP[phi_index(1, j)] = store((OXX * phi_x + OXY * phi_y) + 2 * phi_ydot);
        YP[phi_index(2, j)] = Y[phi_index(3, j)];
        YP[phi_index(3, j)] = store((OXY * phi_x - 2 * phi_xdot) + OYY * phi_y);
    }
}

}  // namespace model
