#pragma once
// The five libration points of the rotating frame for a mass ratio MU: L1 between the primaries,
// L2 beyond the second (the Moon), L3 beyond the first (the Earth), all on the x axis; L4 and L5
// at the apexes of the equilateral triangles on the primaries, (1/2 - MU, +-sqrt(3)/2).
//
// L1 to L3 are the roots of the collinear equation
//   x - (1 - MU)(x + MU) / |x + MU|^3 - MU (x - 1 + MU) / |x - 1 + MU|^3 = 0,
// found by Newton's method in the program's arithmetic from starting points formed without the
// maths library, so that every platform finds the same doubles, each the root to within a unit in
// the last place.

#include <array>

namespace model {

struct LibrationPoint {
    double x;
    double y;  // world units
};

// L1 to L5 at indices 0 to 4, for MU > 0. For MU of 1 or more the first primary has no positive
// mass and only one collinear equilibrium is left, right of the Moon: L2; L1 and L3 are NaN then,
// which no screen draws.
std::array<LibrationPoint, 5> libration_points(double MU);

// The x of L1, L2 or L3 (index 0 to 2), as libration_points gives it, and the number of Newton
// steps that found it.
struct CollinearPoint {
    double x;
    int newton_steps;
};
CollinearPoint collinear_point(int index, double MU);

}  // namespace model
