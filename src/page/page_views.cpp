// The page's teaching views: the two toggles, the panel of the drawing's figures and the drop of a
// body at rest by a click on the finished picture. The figures are the program's own doubles,
// written as the trace and --report write them, so the panel shows the report's digits.

#include "page/page_views.hpp"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "arith/extended.hpp"
#include "dialogue/drawing_progress.hpp"
#include "dialogue/orbit_display.hpp"
#include "dialogue/trace_number.hpp"
#include "model/jacobi.hpp"
#include "screen/fields.hpp"
#include "screen/frame.hpp"
#include "screen/number_format.hpp"
#include "screen/world_window.hpp"

namespace web {

dialogue::RunSettings& page_settings() {
    static dialogue::DrawingProgress progress;
    static dialogue::RunSettings settings{.progress = &progress};
    return settings;
}

namespace {

// The text rows a picture writes on: the two header rows at the top and the caption row at the
// bottom, 16 pixels each. A click there is any key, as elsewhere on the page.
constexpr int kPlotTop = 2 * screen::kCellHeight_px;
constexpr int kPlotBottom = screen::kGraphicsHeight_px - screen::kCellHeight_px;

// The fewest significant digits of value, as the dialogue reads a typed number, that keep
// `same` true, and 17 digits, which read back as the double itself, when fewer do not.
template <class Same>
std::string fewest_digits(double value, Same same) {
    std::array<char, 32> text{};
    for (int digits = 1; digits < 17; ++digits) {
        std::snprintf(text.data(), text.size(), "%.*G", digits, value);
        if (same(screen::Fields(text.data()).number())) {
            return text.data();
        }
    }
    return dialogue::trace_number_text(value);
}

std::string shortest(double value) {
    return fewest_digits(value, [value](double typed) { return typed == value; });
}

}  // namespace

}  // namespace web

extern "C" {

// The views of the next drawing: the forbidden region and the libration points.
EMSCRIPTEN_KEEPALIVE void trajek_set_views(int zvc, int libration) {
    dialogue::RunSettings& settings = web::page_settings();
    settings.zvc = zvc != 0;
    settings.libration = libration != 0;
}

// The panel's lines, "name\tvalue" each, of the drawing under way or the last one; empty before
// the first. The step size H is that of the last accepted step (0 before one).
EMSCRIPTEN_KEEPALIVE const char* trajek_views_panel() {
    static std::string text;
    const dialogue::DrawingProgress& progress = *web::page_settings().progress;
    text.clear();
    if (!progress.started) {
        return text.c_str();
    }
    const dialogue::DrawingRecord& record = progress.record;
    const double t = progress.now != nullptr ? progress.now->TI : record.t_end;
    const model::State& Y = progress.now != nullptr ? progress.now->Y : record.Y_end;
    const double C_start = model::jacobi_constant(record.start.Y, record.MU);
    const double C_now = model::jacobi_constant(Y, record.MU);
    const auto line = [](std::string_view name, const std::string& value) {
        text.append(name).append("\t").append(value).append("\n");
    };
    line("t", dialogue::trace_number_text(t));
    line("H", dialogue::trace_number_text(
                  arith::store(arith::Ext{progress.step_to} - arith::Ext{progress.step_from})));
    line("accepted", std::to_string(record.accepted));
    line("rejected", std::to_string(record.rejected));
    line("C start", dialogue::trace_number_text(C_start));
    line("C now", dialogue::trace_number_text(C_now));
    line("drift", dialogue::trace_number_text(model::jacobi_drift(C_start, C_now)));
    if (progress.zvc && !dialogue::has_forbidden_region(C_start, record.MU)) {
        std::string number = screen::format_number(C_start);
        number.pop_back();  // the screen's blank after a number
        text.append(dialogue::kNoRegionText).append(number).append("\n");
    }
    return text.c_str();
}

// Whether the program waits for a key at a finished picture, where a click can drop a body.
EMSCRIPTEN_KEEPALIVE int trajek_at_picture() {
    return web::page_settings().progress->at_picture ? 1 : 0;
}

// The keys that drop a body at rest at the centre of the picture's pixel (col, row) and draw it
// as case 4, with the picture's mass ratio, world corners, TI, TF, H and tolerance: from the
// finished picture's wait for a key to the last value, as --keys writes them. nullptr when the
// program is not at a finished picture or the pixel is not on its plot area.
EMSCRIPTEN_KEEPALIVE const char* trajek_drop_keys(int col, int row) {
    static std::string keys;
    const dialogue::DrawingProgress& progress = *web::page_settings().progress;
    if (!progress.at_picture || col < 0 || col >= screen::kWidth_px || row < web::kPlotTop ||
        row >= web::kPlotBottom) {
        return nullptr;
    }
    const dialogue::DrawingRecord& record = progress.record;
    const dialogue::CaseParams& p = record.start;
    const std::optional<screen::WorldWindow> window =
        screen::WorldWindow::from_corners(static_cast<float>(p.XLL), static_cast<float>(p.YLL),
                                          static_cast<float>(p.XUR), static_cast<float>(p.YUR));
    if (!window) {
        return nullptr;
    }
    const std::string x = web::fewest_digits(window->x_world(col), [&](double typed) {
        return window->x_px(typed) == arith::Ext{static_cast<double>(col)};
    });
    const std::string y = web::fewest_digits(window->y_world(row), [&](double typed) {
        return window->y_px(typed) == arith::Ext{static_cast<double>(row)};
    });
    using web::shortest;
    keys = "\\nY\\nx4\\n";
    for (const std::string& value :
         {shortest(record.TOL), x, y, std::string("0"), std::string("0"), shortest(record.MU),
          shortest(p.XLL) + "," + shortest(p.YLL), shortest(p.XUR) + "," + shortest(p.YUR),
          shortest(p.TI), shortest(p.TF), shortest(p.H)}) {
        keys.append(value).append("\\n");
    }
    return keys.c_str();
}
}
