// The name reads the numbers as the header rows show them, so what is heard is what is seen; the
// libration pixels round as Screen::cross does, through the same WorldWindow.

#include "page/announce_text.hpp"

#include <cmath>
#include <optional>

#include "arith/extended.hpp"
#include "model/libration.hpp"
#include "screen/number_format.hpp"
#include "screen/world_window.hpp"

namespace page {

namespace {

// The screen's number without the blank the screen prints after it, nor the one for its sign.
std::string spoken(double value) {
    std::string text = screen::format_number(value);
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? text : text.substr(first, last - first + 1);
}

// A pixel as an int, or a value far off the screen when it is none (huge, infinite or NaN).
int pixel(arith::Ext at) {
    const double value = arith::store(at);
    constexpr double kFar = 1 << 20;
    return std::isfinite(value) && std::abs(value) < kFar ? static_cast<int>(value)
                                                          : static_cast<int>(-kFar);
}

}  // namespace

std::string picture_name(const records::DrawingRecord& record) {
    const model::State& Y = record.start.Y;
    std::string name =
        record.SEL >= 1 && record.SEL <= 3
            ? "Orbit about L" + std::to_string(record.SEL) + ", case " + std::to_string(record.SEL)
            : "Orbit of case " + std::to_string(record.SEL);
    name += ", x0 = " + spoken(Y[1]) + ", y0 = " + spoken(Y[3]) + ", xdot0 = " + spoken(Y[2]) +
            ", ydot0 = " + spoken(Y[4]);
    return name;
}

bool libration_pixels(const records::DrawingRecord& record, double MU,
                      std::array<int, 10>& pixels) {
    const records::CaseParams& p = record.start;
    const std::optional<screen::WorldWindow> window =
        screen::WorldWindow::from_corners(static_cast<float>(p.XLL), static_cast<float>(p.YLL),
                                          static_cast<float>(p.XUR), static_cast<float>(p.YUR));
    if (!window) {
        return false;
    }
    const std::array<model::LibrationPoint, 5> points = model::libration_points(MU);
    for (std::size_t i = 0; i < points.size(); ++i) {
        pixels[2 * i] = pixel(window->x_px(points[i].x));
        pixels[2 * i + 1] = pixel(window->y_px(points[i].y));
    }
    return true;
}

}  // namespace page
