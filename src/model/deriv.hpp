#pragma once
// Equations of motion of the planar circular restricted three-body problem in the frame that
// rotates with the primaries: the first primary (mass 1 - MU) at (-MU, 0), the second (mass MU)
// at (1 - MU, 0). State layout: Y[1] = x, Y[2] = dx/dt, Y[3] = y, Y[4] = dy/dt.

#include <array>

namespace model {

// State and derivative vectors: indices 0 to 10; index 0 is never used and only 1 to 4 carry
// the state, so indices read as in the equations.
inline constexpr int kStateSize = 11;
using State = std::array<double, kStateSize>;

// Mass fraction of the second primary; written only by the case set-up.
inline double MU = 0.0;

// YP[i] = dY[i]/dt for i = 1..4. T is not read: the equations do not depend on time.
void DERIV(const double& T, const State& Y, State& YP);

}  // namespace model
