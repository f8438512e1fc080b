#pragma once
// A one-pixel circle outline, drawn only as far as it falls on the surface.

#include <cstdint>

#include "arith/extended.hpp"
#include "screen/frame.hpp"

namespace screen {

// Centre and radius in whole pixels (the radius at least 1), held in extended precision so that a
// centre or a radius of 1E30 pixels is still a number. The outline is the classic 8-way symmetric
// one: for each offset dx from 0 while dx <= dy, dy = round(sqrt(R^2 - dx^2)), mirrored into all
// eight octants. Its cost is bounded by the surface's width and height, never by the circumference.
void draw_circle_outline(Frame& frame, arith::Ext cx, arith::Ext cy, arith::Ext radius,
                         std::uint8_t colour);

}  // namespace screen
