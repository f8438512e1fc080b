#pragma once
// The program's icon: built-in case 1, the orbit about L1, as RKF45 computes it, drawn on a dark
// rounded square with the Earth and the Moon. The window shows the pixels; the install tree
// carries the same picture as PNGs and as an SVG of the same points.

#include <cstdint>
#include <string>
#include <vector>

#include "screen/icon_image.hpp"

namespace app {

struct IconPoint {
    double x, y;  // world units
};

struct IconOrbit {
    // The initial state, then one point per accepted step, at tolerance 1D-8.
    std::vector<IconPoint> points;
    double MU = 0;  // the case's mass ratio: the Earth at x = -MU, the Moon at 1 - MU
};

// Leaves model::MU as it found it.
IconOrbit icon_orbit();

// The icon as a square of size_px pixels (8 or more), anti-aliased.
screen::IconImage icon_image(int size_px);

// The same picture as a scalable SVG document.
std::string icon_svg();

}  // namespace app
