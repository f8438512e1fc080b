#pragma once
// The Jacobi constant, the one integral of the motion in the rotating frame:
//   C = x^2 + y^2 + 2 (1 - MU) / r1 + 2 MU / r2 - (xdot^2 + ydot^2),
// r1 and r2 the distances to the primaries at (-MU, 0) and (1 - MU, 0). The first part,
// 2 Omega(x, y), is C for a body at rest at (x, y): where it is below a body's C, that body can
// never be (the zero-velocity curves bound that region).
//
// Both are one expression each in the program's arithmetic, with the distances stored as DERIV
// stores them, so that every platform computes the same doubles.

#include "model/deriv.hpp"

namespace model {

// 2 Omega(x, y) for the mass ratio MU.
double twice_potential(double x, double y, double MU);

// C of the state Y (Y[1] = x, Y[2] = xdot, Y[3] = y, Y[4] = ydot) for the mass ratio MU.
double jacobi_constant(const State& Y, double MU);

// How far C has moved from C_start to C_now, as the program's arithmetic subtracts them.
double jacobi_drift(double C_start, double C_now);

}  // namespace model
