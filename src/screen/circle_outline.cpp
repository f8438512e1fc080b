// Instead of walking the outline, which for a radius of 1E12 pixels would take longer than anyone
// waits, each screen column and each screen row asks which outline pixels it holds. The steep
// octants (points (cx +- dx, cy +- dy)) have exactly one pixel per column and side, the flat ones
// (points (cx +- dy, cy +- dx)) one per row and side, so 640 + 480 questions find every pixel the
// walk would draw that lies on the surface.

#include "screen/circle_outline.hpp"

#include <cmath>

#include "screen/surface.hpp"

namespace screen {
namespace {

// The walk's dy for offset dx, or nothing once the walk has stopped (dx > dy) or never gets to dx.
// R^2 - dx^2 is formed as (R - dx)(R + dx): exact differences of whole numbers, and no square that
// loses the small difference of two huge ones.
bool outline_offset(long double radius, long double dx, long double& dy) {
    if (!(dx <= radius)) {
        return false;
    }
    dy = std::nearbyint(std::sqrt((radius - dx) * (radius + dx)));
    return dx <= dy;
}

}  // namespace

void draw_circle_outline(Frame& frame, long double cx, long double cy, long double radius,
                         std::uint8_t colour) {
    long double dy = 0;
    for (int col = 0; col < kWidth_px; ++col) {
        const long double dx = std::fabs(col - cx);
        if (outline_offset(radius, dx, dy)) {
            put_pixel(frame, col, cy + dy, colour);
            put_pixel(frame, col, cy - dy, colour);
        }
    }
    for (int row = 0; row < frame.height_px; ++row) {
        const long double dx = std::fabs(row - cy);
        if (outline_offset(radius, dx, dy)) {
            put_pixel(frame, cx + dy, row, colour);
            put_pixel(frame, cx - dy, row, colour);
        }
    }
}

}  // namespace screen
