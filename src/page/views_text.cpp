// The figures are the program's own doubles, written as the trace and --report write them, so the
// panel shows the report's digits; the gestures' values are the fewest digits that the dialogue
// reads back as the picture's own numbers and pixels.

#include "page/views_text.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "arith/extended.hpp"
#include "dialogue/orbit_display.hpp"
#include "model/jacobi.hpp"
#include "screen/frame.hpp"
#include "screen/number_format.hpp"
#include "screen/world_window.hpp"

namespace page {

namespace {

// The text rows a picture writes on: the two header rows at the top and the caption row at the
// bottom, 16 pixels each. A click there is any key, as elsewhere on the page.
constexpr int kPlotTop = 2 * screen::kCellHeight_px;
constexpr int kPlotBottom = screen::kGraphicsHeight_px - screen::kCellHeight_px;

std::string shortest(double value) {
    return fewest_digits(value, [value](double typed) { return typed == value; });
}

}  // namespace

void panel_text(const records::DrawingProgress& progress, std::string& text) {
    text.clear();
    if (!progress.started) {
        return;
    }
    const records::DrawingRecord& record = progress.record;
    const double t = progress.now != nullptr ? progress.now->TI : record.t_end;
    const model::State& Y = progress.now != nullptr ? progress.now->Y : record.Y_end;
    const double C_start = model::jacobi_constant(record.start.Y, record.MU);
    const double C_now = model::jacobi_constant(Y, record.MU);
    const auto line = [&text](std::string_view name, const std::string& value) {
        text.append(name).append("\t").append(value).append("\n");
    };
    line("t", records::double_text(t));
    line("H", records::double_text(
                  arith::store(arith::Ext{progress.step_to} - arith::Ext{progress.step_from})));
    line("accepted", std::to_string(record.accepted));
    line("rejected", std::to_string(record.rejected));
    line("C start", records::double_text(C_start));
    line("C now", records::double_text(C_now));
    line("drift", records::double_text(model::jacobi_drift(C_start, C_now)));
    if (progress.zvc && !dialogue::has_forbidden_region(C_start, record.MU)) {
        std::string number = screen::format_number(C_start);
        number.pop_back();  // the screen's blank after a number
        text.append(dialogue::kNoRegionText).append(number).append("\n");
    }
}

namespace {

std::optional<screen::WorldWindow> window_of(const records::CaseParams& p) {
    return screen::WorldWindow::from_corners(static_cast<float>(p.XLL), static_cast<float>(p.YLL),
                                             static_cast<float>(p.XUR), static_cast<float>(p.YUR));
}

double typed(const std::string& text) {
    return screen::Fields(text.c_str()).number();
}

// From the finished picture's wait for a key to the last value of a case 4 of the record's mass
// ratio, times, step and tolerance, with this start (x, y, xdot, ydot) and these corners.
void case_four(const records::DrawingRecord& record, const std::array<std::string, 4>& start,
               const std::string& lower_left, const std::string& upper_right, std::string& keys) {
    const records::CaseParams& p = record.start;
    keys = "\\nY\\nx4\\n";
    for (const std::string& value :
         {shortest(record.TOL), start[0], start[1], start[2], start[3], shortest(record.MU),
          lower_left, upper_right, shortest(p.TI), shortest(p.TF), shortest(p.H)}) {
        keys.append(value).append("\\n");
    }
}

// The record's own start, each value in its shortest digits.
std::array<std::string, 4> own_start(const records::DrawingRecord& record) {
    const model::State& Y = record.start.Y;
    return {shortest(Y[1]), shortest(Y[3]), shortest(Y[2]), shortest(Y[4])};
}

}  // namespace

bool drop_keys(const records::DrawingProgress& progress, int col, int row, std::string& keys) {
    return drop_keys(progress, col, row, col, row, keys);
}

bool drop_keys(const records::DrawingProgress& progress, int col, int row, int tip_col, int tip_row,
               std::string& keys) {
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
    const double y0 = typed(y);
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
    if (!progress.at_picture || !(left < right) || !(top < bottom)) {
        return false;
    }
    const records::DrawingRecord& record = progress.record;
    const std::optional<screen::WorldWindow> was = window_of(record.start);
    if (!was) {
        return false;
    }
    using arith::Ext;
    const double XLL = arith::store(Ext{was->xmin} + Ext{left} / was->sx);
    const double XUR = arith::store(Ext{was->xmin} + Ext{right} / was->sx);
    const double YLL = arith::store(Ext{was->ymin} + (479 - Ext{bottom}) / was->sy);
    const double YUR = arith::store(Ext{was->ymin} + (479 - Ext{top}) / was->sy);
    const std::optional<screen::WorldWindow> now =
        screen::WorldWindow::from_corners(static_cast<float>(XLL), static_cast<float>(YLL),
                                          static_cast<float>(XUR), static_cast<float>(YUR));
    if (!now || !std::isfinite(XLL) || !std::isfinite(XUR) || !std::isfinite(YLL) ||
        !std::isfinite(YUR)) {
        return false;
    }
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
    case_four(progress.record, own_start(progress.record),
              shortest(corners.XLL) + "," + shortest(corners.YLL),
              shortest(corners.XUR) + "," + shortest(corners.YUR), keys);
    return true;
}

}  // namespace page
