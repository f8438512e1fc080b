#pragma once
// The world window of the graphics surface: which rectangle of world coordinates the 640 x 480
// pixels show, with y growing upward.
//
// Bounds and scales are 32-bit floats, and the pictures depend on their rounding; a coordinate is
// a double, and its pixel is formed in the program's extended arithmetic (arith::Ext, with its
// 64-bit significand) and rounded once, to nearest with ties to even, straight to the pixel.
// Rounding the product to a double or a float first would move pixels that lie near a half:
// case 1's primaries sit at y_px 239 only because of this.

#include <optional>

#include "arith/extended.hpp"

namespace screen {

struct WorldWindow {
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    float sx = 0, sy = 0;  // pixels per world unit

    // Corners in either order; nothing when the x or the y values are equal, or when a bound or
    // a scale is not a finite, non-zero float.
    static std::optional<WorldWindow> from_corners(float x1, float y1, float x2, float y2);

    // The pixel of a point, rounded but not limited to the surface: x_px and y_px may be huge,
    // infinite or NaN, for the caller to skip.
    [[nodiscard]] arith::Ext x_px(double x) const;
    [[nodiscard]] arith::Ext y_px(double y) const;

    // The world coordinates of a pixel's centre, the point x_px and y_px take to it exactly.
    [[nodiscard]] double x_world(int col) const;
    [[nodiscard]] double y_world(int row) const;
};

}  // namespace screen
