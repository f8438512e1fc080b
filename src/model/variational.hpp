#pragma once
// The motion together with its variational equations: the state of DERIV in components 1 to 4,
// then the 4 x 4 state transition matrix Phi = d(state now) / d(state at the start), whose
// derivative is A Phi with
//       | 0     1  0     0 |
//   A = | Oxx   0  Oxy   2 |   (rows and columns in DERIV's order: x, xdot, y, ydot;
//       | 0     0  0     1 |    Oxx, Oxy, Oyy the second derivatives of the potential Omega)
//       | Oxy  -2  Oyy   0 |
// Phi tells how a small change of the start moves the state now: the orbit corrections solve
// with it, and over a period it is the monodromy matrix, whose eigenvalues give the stability.

#include <array>

#include "model/deriv.hpp"

namespace model {

// Index 0 unused as in State; 1 to 4 the state; Phi(row, col) at phi_index(row, col).
inline constexpr int kVariationalSize = 21;
using VariationalState = std::array<double, kVariationalSize>;

// Rows and columns 0 to 3 in DERIV's order: x, xdot, y, ydot.
constexpr int phi_index(int row, int col) {
    return 5 + 4 * row + col;
}

// Y's motion in components 1 to 4 (with Phi the identity): the start of a variational run.
VariationalState variational_start(const State& Y);

// YP = dY/dt for all 20 components, for the mass ratio MU as DERIV reads it. Components 1 to 4
// are DERIV's bit for bit; T is not read.
void variational_deriv(const double& T, const VariationalState& Y, VariationalState& YP);

}  // namespace model
