// The gestures' values are the fewest digits that the dialogue reads back as the picture's own
// numbers and pixels, so that the keys draw exactly the picture the gesture meant.

#include "explore/gesture_keys.hpp"

#include <cmath>
#include <optional>
#include <string_view>

#include "arith/extended.hpp"
#include "screen/frame.hpp"
#include "screen/world_window.hpp"

namespace explore {

namespace {

// The text rows a picture writes on: the two header rows at the top and the caption row at the
// bottom, 16 pixels each. No body is dropped there (on the page a click there is any key).
constexpr int kPlotTop = 2 * screen::kCellHeight_px;
// Exclusive bound: on the 480 rows of the picture the plot area runs from row 32 to row 463.
constexpr int kPlotBottom = screen::kGraphicsHeight_px - screen::kCellHeight_px;

// Empty when the corners make no window. They are narrowed to float here, and view_keys narrows
// its new corners the same way.
std::optional<screen::WorldWindow> window_of(const records::CaseParams& p) {
    return screen::WorldWindow::from_corners(static_cast<float>(p.XLL), static_cast<float>(p.YLL),
                                             static_cast<float>(p.XUR), static_cast<float>(p.YUR));
}

// Reads a text as fewest_digits reads its candidates, so what is computed from the result starts
// from the number that the keys will give.
double typed(const std::string& text) {
    return screen::Fields(text.c_str()).number();
}

// From the finished picture's wait for a key to the last value of a case 4 of the record's mass
// ratio, times, step and tolerance, with this start (x, y, xdot, ydot) and these corners.
void case_four(const records::DrawingRecord& record, const std::array<std::string, 4>& start,
               const std::string& lower_left, const std::string& upper_right, std::string& keys) {
    const records::CaseParams& p = record.start;
    // The backslash and the n are two characters of the key text, not a line feed. Assigning
    // replaces whatever the caller's string held, so callers make their checks first.
    keys = "\\nY\\nx4\\n";
    // The order is fixed, since the values carry no labels. Each corner pair is a single entry,
    // already joined by its comma.
    for (const std::string& value :
         {shortest(record.TOL), start[0], start[1], start[2], start[3], shortest(record.MU),
          lower_left, upper_right, shortest(p.TI), shortest(p.TF), shortest(p.H)}) {
        keys.append(value).append("\\n");
    }
}

// The record's own start, each value in its shortest digits.
std::array<std::string, 4> own_start(const records::DrawingRecord& record) {
    const model::State& Y = record.start.Y;
    // The state is counted from 1 and alternates position and velocity (x, xdot, y, ydot), while
    // the keys want both positions first.
    return {shortest(Y[1]), shortest(Y[3]), shortest(Y[2]), shortest(Y[4])};
}

}  // namespace

std::string shortest(double value) {
    // 0.25 fails with one digit and passes with two. A NaN equals nothing, so it falls through to
    // the 17 digits.
    return fewest_digits(value, [value](double typed) { return typed == value; });
}

bool drop_keys(const records::DrawingProgress& progress, int col, int row, std::string& keys) {
    return drop_keys(progress, col, row, col, row, keys);
}

bool drop_keys(const records::DrawingProgress& progress, int col, int row, int tip_col, int tip_row,
               std::string& keys) {
    // Only the start pixel is tested; the tip is left free.
    if (!progress.at_picture || col < 0 || col >= screen::kWidth_px || row < kPlotTop ||
        row >= kPlotBottom) {
        return false;
    }
    const records::DrawingRecord& record = progress.record;
    const std::optional<screen::WorldWindow> window = window_of(record.start);
    if (!window) {
        return false;
    }
    const std::string x = fewest_digits(window->x_world(col), [&](double typed) {
        return window->x_px(typed) == arith::Ext{static_cast<double>(col)};
    });
    const std::string y = fewest_digits(window->y_world(row), [&](double typed) {
        return window->y_px(typed) == arith::Ext{static_cast<double>(row)};
    });
    // The velocity whose arrow, drawn from the typed start, ends on the tip's pixel.
    const double x0 = typed(x);
    // The shortened start may lie off its pixel's centre, so the velocity is measured from the
    // number as typed. Measured from the centre, the arrow could end on a neighbouring pixel.
    const double y0 = typed(y);
    // An unmoved column needs the literal 0: the difference from a shortened start would otherwise
    // leave a small drift.
    const std::string xdot =
        tip_col == col ? "0"
                       : fewest_digits((window->x_world(tip_col) - x0) / kArrowTime, [&](double v) {
                             return window->x_px(x0 + v * kArrowTime) ==
                                    arith::Ext{static_cast<double>(tip_col)};
                         });
    const std::string ydot =
        tip_row == row ? "0"
                       : fewest_digits((window->y_world(tip_row) - y0) / kArrowTime, [&](double v) {
                             return window->y_px(y0 + v * kArrowTime) ==
                                    arith::Ext{static_cast<double>(tip_row)};
                         });
    const records::CaseParams& p = record.start;
    case_four(record, {x, y, xdot, ydot}, shortest(p.XLL) + "," + shortest(p.YLL),
              shortest(p.XUR) + "," + shortest(p.YUR), keys);
    return true;
}

bool view_keys(const records::DrawingProgress& progress, double left, double top, double right,
               double bottom, std::string& keys) {
    // Written as negated comparisons so that a NaN edge is refused along with an empty or reversed
    // rectangle.
    if (!progress.at_picture || !(left < right) || !(top < bottom)) {
        return false;
    }
    const records::DrawingRecord& record = progress.record;
    const std::optional<screen::WorldWindow> was = window_of(record.start);
    if (!was) {
        return false;
    }
    using arith::Ext;
    // Inverts the column mapping: with xmin -2 and sx 160 pixels per unit, column 160 gives -2 +
    // 160 / 160 = -1.
    const double XLL = arith::store(Ext{was->xmin} + Ext{left} / was->sx);
    const double XUR = arith::store(Ext{was->xmin} + Ext{right} / was->sx);
    // Rows count downwards and world y upwards, so the bottom edge gives the lower corner: row 479
    // is ymin itself.
    const double YLL = arith::store(Ext{was->ymin} + (479 - Ext{bottom}) / was->sy);
    const double YUR = arith::store(Ext{was->ymin} + (479 - Ext{top}) / was->sy);
    const std::optional<screen::WorldWindow> now =
        screen::WorldWindow::from_corners(static_cast<float>(XLL), static_cast<float>(YLL),
                                          static_cast<float>(XUR), static_cast<float>(YUR));
    if (!now || !std::isfinite(XLL) || !std::isfinite(XUR) || !std::isfinite(YLL) ||
        !std::isfinite(YUR)) {
        return false;
    }
    // Digits are judged by pixel in the new window, not by equality, so a corner with a long
    // fraction can be typed short.
    const auto on_x = [&](double value) {
        return fewest_digits(value, [&](double v) { return now->x_px(v) == now->x_px(value); });
    };
    const auto on_y = [&](double value) {
        return fewest_digits(value, [&](double v) { return now->y_px(v) == now->y_px(value); });
    };
    case_four(record, own_start(record), on_x(XLL) + "," + on_y(YLL), on_x(XUR) + "," + on_y(YUR),
              keys);
    return true;
}

bool corner_keys(const records::DrawingProgress& progress, const Corners& corners,
                 std::string& keys) {
    if (!progress.at_picture) {
        return false;
    }
    // The corners are written exactly rather than to the pixel, so that going back does not shift
    // the window.
    case_four(progress.record, own_start(progress.record),
              shortest(corners.XLL) + "," + shortest(corners.YLL),
              shortest(corners.XUR) + "," + shortest(corners.YUR), keys);
    return true;
}

PixelRect zoom_rect(double col, double row, double factor) {
    // Each edge's distance from the point is divided by the factor: 1.25 about (320, 240) gives
    // columns 64 to 575.2 and rows 48 to 431.2. A negative factor reverses the edges, which
    // view_keys refuses.
    return {col - col / factor, row - row / factor, col + (639 - col) / factor,
            row + (479 - row) / factor};
}

PixelRect pan_rect(double cols, double rows) {
    const double dx = std::round(cols);
    const double dy = std::round(rows);
    // A drag by (10.4, -3) shows columns -10 to 629 and rows 3 to 482; the size stays the same.
    return {-dx, -dy, 639 - dx, 479 - dy};
}

bool Explorer::view(const PixelRect& rect, std::string& keys) {
    const Corners before{progress_.record.start.XLL, progress_.record.start.YLL,
                         progress_.record.start.XUR, progress_.record.start.YUR};
    if (!view_keys(progress_, rect.left, rect.top, rect.right, rect.bottom, keys)) {
        return false;
    }
    // Kept only once the keys are written, so a refused gesture starts no row, and only by the
    // first of a row, so later ones don't overwrite the way back.
    if (!whole_) {
        whole_ = before;
    }
    return true;
}

bool Explorer::zoom(double col, double row, double factor, std::string& keys) {
    return factor != 1 && view(zoom_rect(col, row, factor), keys);
}

bool Explorer::pan(double cols, double rows, std::string& keys) {
    const PixelRect rect = pan_rect(cols, rows);
    // A drag that rounds to no pixels at all types nothing; the -0 that pan_rect then returns also
    // compares equal to 0.
    return rect.left != 0 || rect.top != 0 ? view(rect, keys) : false;
}

bool Explorer::drop(int col, int row, int tip_col, int tip_row, std::string& keys) {
    if (!drop_keys(progress_, col, row, tip_col, tip_row, keys)) {
        return false;
    }
    // The dropped body keeps the current corners, so the next zoom or pan takes those as its whole
    // picture.
    whole_.reset();
    return true;
}

bool Explorer::whole(std::string& keys) {
    // When no picture is waiting, corner_keys fails and the kept corners stay for a later try.
    if (!whole_ || !corner_keys(progress_, *whole_, keys)) {
        return false;
    }
    whole_.reset();
    return true;
}

}  // namespace explore
