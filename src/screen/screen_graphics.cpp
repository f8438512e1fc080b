// The graphics surface: modes, the world window, points and circles.

#include "arith/extended.hpp"
#include "screen/circle_outline.hpp"
#include "screen/screen.hpp"
#include "screen/surface.hpp"

namespace screen {

using arith::Ext;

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
    window_ = WorldWindow::from_corners(x1, y1, x2, y2);
    if (!window_) {
        throw Fault{5, "WINDOW"};
    }
}

// Without a world window, coordinates are pixels.
void Screen::pset(double x, double y) {
    check();
    if (window_) {
        put_pixel(frame_, window_->x_px(x), window_->y_px(y), kGraphicsColour);
    } else {
        put_pixel(frame_, arith::rint(Ext{x}), arith::rint(Ext{y}), kGraphicsColour);
    }
}

void Screen::cross(double x, double y, int arm, std::uint8_t colour) {
    check();
    const Ext cx = window_ ? window_->x_px(x) : arith::rint(Ext{x});
    const Ext cy = window_ ? window_->y_px(y) : arith::rint(Ext{y});
    for (int i = -arm; i <= arm; ++i) {
        put_pixel(frame_, cx + i, cy, colour);
        put_pixel(frame_, cx, cy + i, colour);
    }
}

void Screen::circle(double x, double y, float r) {
    check();
    const Ext cx = window_ ? window_->x_px(x) : arith::rint(Ext{x});
    const Ext cy = window_ ? window_->y_px(y) : arith::rint(Ext{y});
    const float sy = window_ ? window_->sy : 1.0F;
    Ext radius = arith::rint(arith::fabs(Ext{r} * sy));
    if (arith::isnan(radius)) {
        return;
    }
    if (radius == 0) {
        radius = 1;
    }
    draw_circle_outline(frame_, cx, cy, radius, kGraphicsColour);
}

}  // namespace screen
