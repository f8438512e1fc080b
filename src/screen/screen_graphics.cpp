// The graphics surface: modes, the world window, points and circles.

#include <cstddef>
#include <vector>

#include "arith/extended.hpp"
#include "screen/circle_outline.hpp"
#include "screen/screen.hpp"
#include "screen/surface.hpp"

namespace screen {

using arith::Ext;

// The check point comes first, so an ended input throws while the old mode and picture still
// stand. set_mode() also drops the world window, so coordinates are pixels until window() sets a
// new one.
void Screen::enter_graphics() {
    check();
    set_mode(true);
}

void Screen::leave_graphics() {
    check();
    set_mode(false);
}

bool Screen::window_accepts(float x1, float y1, float x2, float y2) {
    return WorldWindow::from_corners(x1, y1, x2, y2).has_value();
}

void Screen::window(float x1, float y1, float x2, float y2) {
    // The old window is replaced before the test, so after a Fault there is none and coordinates
    // are pixels.
    window_ = WorldWindow::from_corners(x1, y1, x2, y2);
    if (!window_) {
        throw Fault{5, "WINDOW"};
    }
}

// Without a world window, coordinates are pixels.
Screen::PixelPos Screen::pixel_of(double x, double y) const {
    if (window_) {
        return {window_->x_px(x), window_->y_px(y)};
    }
    return {arith::rint(Ext{x}), arith::rint(Ext{y})};
}

void Screen::pset(double x, double y) {
    check();
    const auto [x_px, y_px] = pixel_of(x, y);
    put_pixel(frame_, x_px, y_px, kGraphicsColour);
}

void Screen::cross(double x, double y, int arm, std::uint8_t colour,
                   std::optional<std::uint8_t> outline) {
    check();
    const auto [cx, cy] = pixel_of(x, y);
    if (outline) {
        // Two crossing bands, each three pixels wide and one longer than the arm at both ends: arm
        // 2 gives 7 x 3 and 3 x 7. The plus is drawn afterwards, over their middle.
        for (int i = -arm - 1; i <= arm + 1; ++i) {
            for (int j = -1; j <= 1; ++j) {
                put_pixel(frame_, cx + i, cy + j, *outline);
                put_pixel(frame_, cx + j, cy + i, *outline);
            }
        }
    }
    for (int i = -arm; i <= arm; ++i) {
        put_pixel(frame_, cx + i, cy, colour);
        put_pixel(frame_, cx, cy + i, colour);
    }
}

bool Screen::shade(const std::function<bool(double x, double y)>& inside, std::uint8_t fill,
                   std::uint8_t edge) {
    check();
    const int width = kWidth_px;
    const int height = frame_.height_px();
    // The whole surface is tested before any pixel is coloured, because the edge test needs the
    // neighbours to the right and below too. It also calls inside only once per pixel.
    std::vector<bool> in(static_cast<std::size_t>(width * height));
    bool any = false;
    for (int row = 0; row < height; ++row) {
        const double y = window_ ? window_->y_world(row) : row;
        for (int col = 0; col < width; ++col) {
            const double x = window_ ? window_->x_world(col) : col;
            const bool here = inside(x, y);
            in[static_cast<std::size_t>(row * width + col)] = here;
            any = any || here;
        }
    }
    // Off the surface counts as inside, so an area cut off by the border gets no edge there. The
    // range tests must stand before the lookup, which they keep within the vector.
    const auto inside_at = [&](int col, int row) {
        return col < 0 || col >= width || row < 0 || row >= height ||
               in[static_cast<std::size_t>(row * width + col)];
    };
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (!inside_at(col, row)) {
                continue;
            }
            // Diagonal neighbours don't count. A lone 3 x 3 block gets eight edge pixels and one
            // fill pixel.
            const bool boundary = !inside_at(col - 1, row) || !inside_at(col + 1, row) ||
                                  !inside_at(col, row - 1) || !inside_at(col, row + 1);
            frame_.pixels[static_cast<std::size_t>(row * width + col)] = boundary ? edge : fill;
        }
    }
    return any;
}

void Screen::circle(double x, double y, float r) {
    check();
    const auto [cx, cy] = pixel_of(x, y);
    const float sy = window_ ? window_->sy : 1.0F;
    // Only the y scale counts, and its sign is dropped: r 0.25 with sy -40 gives 10 pixels.
    Ext radius = arith::rint(arith::fabs(Ext{r} * sy));
    if (arith::isnan(radius)) {
        return;
    }
    // A circle too small for the grid still shows, with radius 1.
    if (radius == 0) {
        radius = 1;
    }
    draw_circle_outline(frame_, cx, cy, radius, kGraphicsColour);
}

}  // namespace screen
