// The world window's bounds, scales and pixel mapping; why they are floats and the product is
// formed in long double is told in world_window.hpp.

#include "screen/world_window.hpp"

#include <algorithm>
#include <cmath>

namespace screen {

std::optional<WorldWindow> WorldWindow::from_corners(float x1, float y1, float x2, float y2) {
    if (x1 == x2 || y1 == y2) {
        return std::nullopt;
    }
    WorldWindow w;
    w.xmin = std::min(x1, x2);
    w.xmax = std::max(x1, x2);
    w.ymin = std::min(y1, y2);
    w.ymax = std::max(y1, y2);
    w.sx = static_cast<float>(639.0L / (static_cast<long double>(w.xmax) - w.xmin));
    w.sy = static_cast<float>(479.0L / (static_cast<long double>(w.ymax) - w.ymin));
    // A corner beyond the range of a float, or a window too narrow for its scale to be one,
    // would map every point to no pixel or to NaN: no more a window than equal corners are.
    const auto usable = [](float v) { return std::isfinite(v); };
    if (!usable(w.xmin) || !usable(w.xmax) || !usable(w.ymin) || !usable(w.ymax) || !usable(w.sx) ||
        !usable(w.sy) || w.sx == 0 || w.sy == 0) {
        return std::nullopt;
    }
    return w;
}

// rint rounds in the current mode, which the program never changes from to-nearest-even (and,
// unlike nearbyint, it needs no save and restore of the floating-point environment).
long double WorldWindow::x_px(double x) const {
    return std::rint((static_cast<long double>(x) - xmin) * sx);
}

long double WorldWindow::y_px(double y) const {
    return std::rint(479.0L - (static_cast<long double>(y) - ymin) * sy);
}

}  // namespace screen
