// Instead of walking the outline, which for a radius of 1E12 pixels would take longer than anyone
// waits, each screen column and each screen row within the radius asks which outline pixels it
// holds. The steep octants (points (cx +- dx, cy +- dy)) have exactly one pixel per column and
// side, the flat ones (points (cx +- dy, cy +- dx)) one per row and side, so at most 640 + 480
// questions find every pixel of the walk that lies on the surface.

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
    dy = std::rint(std::sqrt((radius - dx) * (radius + dx)));
    return dx <= dy;
}

// The first and last of the pixels 0 .. size - 1 at or after, at or before a position.
int first_within(long double from, int size) {
    if (!(from <= size - 1)) {
        return size;
    }
    return from <= 0 ? 0 : static_cast<int>(std::ceil(from));
}

int last_within(long double to, int size) {
    if (!(to >= 0)) {
        return -1;
    }
    return to >= size - 1 ? size - 1 : static_cast<int>(std::floor(to));
}

}  // namespace

void draw_circle_outline(Frame& frame, long double cx, long double cy, long double radius,
                         std::uint8_t colour) {
    long double dy = 0;
    // Only the columns and rows within the radius can hold a pixel; NaN leaves both ranges empty.
    const int col_end = last_within(cx + radius, kWidth_px);
    for (int col = first_within(cx - radius, kWidth_px); col <= col_end; ++col) {
        const long double dx = std::fabs(col - cx);
        if (outline_offset(radius, dx, dy)) {
            put_pixel(frame, col, cy + dy, colour);
            put_pixel(frame, col, cy - dy, colour);
        }
    }
    const int row_end = last_within(cy + radius, frame.height_px);
    for (int row = first_within(cy - radius, frame.height_px); row <= row_end; ++row) {
        const long double dx = std::fabs(row - cy);
        if (outline_offset(radius, dx, dy)) {
            put_pixel(frame, cx + dy, row, colour);
            put_pixel(frame, cx - dy, row, colour);
        }
    }
}

}  // namespace screen
