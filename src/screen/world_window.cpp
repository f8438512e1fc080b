// The world window's bounds, scales and pixel mapping; why they are floats and the product is
// formed in extended precision is told in world_window.hpp.

#include "screen/world_window.hpp"

#include <algorithm>
#include <cmath>

namespace screen {

using arith::Ext;

std::optional<WorldWindow> WorldWindow::from_corners(float x1, float y1, float x2, float y2) {
    if (x1 == x2 || y1 == y2) {
        return std::nullopt;
    }
    WorldWindow w;
    w.xmin = std::min(x1, x2);
    w.xmax = std::max(x1, x2);
    w.ymin = std::min(y1, y2);
    w.ymax = std::max(y1, y2);
    w.sx = static_cast<float>(639 / (Ext{w.xmax} - w.xmin));
    w.sy = static_cast<float>(479 / (Ext{w.ymax} - w.ymin));
    // A corner beyond the range of a float, or a window too narrow for its scale to be one,
    // would map every point to no pixel or to NaN: no more a window than equal corners are.
    const auto usable = [](float v) { return std::isfinite(v); };
    if (!usable(w.xmin) || !usable(w.xmax) || !usable(w.ymin) || !usable(w.ymax) || !usable(w.sx) ||
        !usable(w.sy) || w.sx == 0 || w.sy == 0) {
        return std::nullopt;
    }
    return w;
}

Ext WorldWindow::x_px(double x) const {
    return arith::rint((Ext{x} - xmin) * sx);
}

Ext WorldWindow::y_px(double y) const {
    return arith::rint(479 - (Ext{y} - ymin) * sy);
}

double WorldWindow::x_world(int col) const {
    return arith::store(Ext{xmin} + Ext{static_cast<double>(col)} / sx);
}

double WorldWindow::y_world(int row) const {
    return arith::store(Ext{ymin} + Ext{static_cast<double>(479 - row)} / sy);
}

}  // namespace screen
