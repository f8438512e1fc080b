#pragma once
// The five libration points of the rotating frame for a mass ratio MU: L1 between the primaries,
// L2 beyond the second (the Moon), L3 beyond the first (the Earth), all on the x axis; L4 and L5
// at the apexes of the equilateral triangles on the primaries, (1/2 - MU, +-sqrt(3)/2).
//
// L1 to L3 are the roots of the collinear equation
//   x - (1 - MU)(x + MU) / |x + MU|^3 - MU (x - 1 + MU) / |x - 1 + MU|^3 = 0,
// found by Newton's method in the program's arithmetic from starting points formed without the
// maths library, so that every platform finds the same doubles.

#include <array>

namespace model {

struct LibrationPoint {
    double x;
    double y;  // world units
};

// L1 to L5 at indices 0 to 4, for 0 < MU < 1/2.
std::array<LibrationPoint, 5> libration_points(double MU);

}  // namespace model
