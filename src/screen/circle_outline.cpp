// Instead of walking the outline, which for a radius of 1E12 pixels would take longer than anyone
// waits, each pixel column and each pixel row within the radius asks which outline pixels it
// holds. The steep octants (points (cx +- dx, cy +- dy)) have exactly one pixel per column and
// side, the flat ones (points (cx +- dy, cy +- dx)) one per row and side, so at most 640 + 480
// questions find every pixel of the walk that lies on the surface.

#include "screen/circle_outline.hpp"

#include "screen/surface.hpp"

namespace screen {
namespace {

using arith::Ext;

// The walk's dy for offset dx, or nothing once the walk has stopped (dx > dy) or never gets to dx.
// R^2 - dx^2 is formed as (R - dx)(R + dx): exact differences of whole numbers, and no square that
// loses the small difference of two huge ones.
bool outline_offset(Ext radius, Ext dx, Ext& dy) {
    if (!(dx <= radius)) {
        return false;
    }
    dy = arith::rint(arith::sqrt((radius - dx) * (radius + dx)));
    return dx <= dy;
}

// The first and last of the pixels 0 .. size - 1 at or after, at or before a position.
int first_within(Ext from, int size) {
    if (!(from <= size - 1)) {
        return size;
    }
    return from <= 0 ? 0 : static_cast<int>(arith::ceil(from));
}

int last_within(Ext to, int size) {
    if (!(to >= 0)) {
        return -1;
    }
    return to >= size - 1 ? size - 1 : static_cast<int>(arith::floor(to));
}

}  // namespace

void draw_circle_outline(Frame& frame, Ext cx, Ext cy, Ext radius, std::uint8_t colour) {
    Ext dy = 0;
    // Only the columns and rows within the radius can hold a pixel; NaN leaves both ranges empty.
    const int last_x_px = last_within(cx + radius, kWidth_px);
    for (int x_px = first_within(cx - radius, kWidth_px); x_px <= last_x_px; ++x_px) {
        const Ext dx = arith::fabs(x_px - cx);
        if (outline_offset(radius, dx, dy)) {
            put_pixel(frame, x_px, cy + dy, colour);
            put_pixel(frame, x_px, cy - dy, colour);
        }
    }
    const int last_y_px = last_within(cy + radius, frame.height_px());
    for (int y_px = first_within(cy - radius, frame.height_px()); y_px <= last_y_px; ++y_px) {
        const Ext dx = arith::fabs(y_px - cy);
        if (outline_offset(radius, dx, dy)) {
            put_pixel(frame, cx + dy, y_px, colour);
            put_pixel(frame, cx - dy, y_px, colour);
        }
    }
}

}  // namespace screen
