// The figures are the program's own doubles, written as the trace and --report write them, so the
// panel shows the report's digits; the drop's values are the fewest digits that the dialogue reads
// back as the picture's own numbers and pixel.

#include "page/views_text.hpp"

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

bool drop_keys(const records::DrawingProgress& progress, int col, int row, std::string& keys) {
    if (!progress.at_picture || col < 0 || col >= screen::kWidth_px || row < kPlotTop ||
        row >= kPlotBottom) {
        return false;
    }
    const records::DrawingRecord& record = progress.record;
    const records::CaseParams& p = record.start;
    const std::optional<screen::WorldWindow> window =
        screen::WorldWindow::from_corners(static_cast<float>(p.XLL), static_cast<float>(p.YLL),
                                          static_cast<float>(p.XUR), static_cast<float>(p.YUR));
    if (!window) {
        return false;
    }
    const std::string x = fewest_digits(window->x_world(col), [&](double typed) {
        return window->x_px(typed) == arith::Ext{static_cast<double>(col)};
    });
    const std::string y = fewest_digits(window->y_world(row), [&](double typed) {
        return window->y_px(typed) == arith::Ext{static_cast<double>(row)};
    });
    keys = "\\nY\\nx4\\n";
    for (const std::string& value :
         {shortest(record.TOL), x, y, std::string("0"), std::string("0"), shortest(record.MU),
          shortest(p.XLL) + "," + shortest(p.YLL), shortest(p.XUR) + "," + shortest(p.YUR),
          shortest(p.TI), shortest(p.TF), shortest(p.H)}) {
        keys.append(value).append("\\n");
    }
    return true;
}

}  // namespace page
