// The page's teaching views: the two toggles, the panel of the drawing's figures, the body's place
// for the page's marker, and the keys of the gestures on the finished picture: a body dropped, at
// rest or with a velocity, and the case drawn again in another world rectangle. The panel's text
// is views_text's, the gestures' keys the explorer's (explore/gesture_keys.hpp).

#include "page/page_views.hpp"

#include <emscripten/emscripten.h>

#include <array>
#include <optional>
#include <string>

#include "dialogue/closed_orbit.hpp"
#include "dialogue/run_settings.hpp"
#include "explore/gesture_keys.hpp"
#include "page/page_keys.hpp"
#include "page/views_text.hpp"
#include "records/drawing_progress.hpp"
#include "screen/world_window.hpp"

namespace page {

dialogue::RunSettings& page_settings() {
    static records::DrawingProgress progress;
    static dialogue::RunSettings settings{.progress = &progress};
    return settings;
}

namespace {

// A gesture's keys, formed by form(progress, keys) from the last drawing, as the codes the page
// queues (ending in -1, as trajek_parse_keys gives them), or nullptr where form makes none.
template <class Form>
const int* gesture_codes(Form&& form) {
    std::string keys;
    if (!form(*page_settings().progress, keys)) {
        return nullptr;
    }
    std::string why;  // never: a gesture's keys are the dialogue's own
    return page_codes(keys, why);
}

}  // namespace

}  // namespace page

extern "C" {

// The views of the next drawing: the forbidden region and the libration points.
EMSCRIPTEN_KEEPALIVE void trajek_set_views(int zvc, int libration) {
    dialogue::RunSettings& settings = page::page_settings();
    settings.views = {.libration = libration != 0, .zvc = zvc != 0};
}

// The panel's lines, "name\tvalue" each, of the drawing under way or the last one; empty before
// the first. The step size H is that of the last accepted step (0 before one).
EMSCRIPTEN_KEEPALIVE const char* trajek_views_panel() {
    static std::string text;
    page::panel_text(*page::page_settings().progress, text);
    return text.c_str();
}

// Whether the program waits for a key at a finished picture, where a click can drop a body.
EMSCRIPTEN_KEEPALIVE int trajek_at_picture() {
    return page::page_settings().progress->at_picture ? 1 : 0;
}

// The keys that drop a body at rest at the centre of the picture's pixel (col, row) and draw it
// as case 4, with the picture's mass ratio, world corners, TI, TF, H and tolerance: from the
// finished picture's wait for a key to the last value, as --keys writes them. nullptr when the
// program is not at a finished picture or the pixel is not on its plot area. Handed over as the
// codes the page queues, ending in -1, as trajek_parse_keys gives them.
EMSCRIPTEN_KEEPALIVE const int* trajek_drop_keys(int col, int row) {
    return page::gesture_codes([&](const auto& progress, std::string& keys) {
        return explore::drop_keys(progress, col, row, keys);
    });
}

// The keys of a drop with a velocity: as trajek_drop_keys, from the pixel (col, row), with the
// velocity whose arrow of page::kArrowTime time units ends on the pixel (tip_col, tip_row).
EMSCRIPTEN_KEEPALIVE const int* trajek_drop_velocity_keys(int col, int row, int tip_col,
                                                          int tip_row) {
    return page::gesture_codes([&](const auto& progress, std::string& keys) {
        return explore::drop_keys(progress, col, row, tip_col, tip_row, keys);
    });
}

// The keys that draw the finished picture's case again in the rectangle of its pixels from the
// column left to right and the row top to bottom; nullptr where no picture waits or that is no
// window.
EMSCRIPTEN_KEEPALIVE const int* trajek_view_keys(double left, double top, double right,
                                                 double bottom) {
    return page::gesture_codes([&](const auto& progress, std::string& keys) {
        return explore::view_keys(progress, left, top, right, bottom, keys);
    });
}

// The keys that draw the finished picture's case again in these world corners.
EMSCRIPTEN_KEEPALIVE const int* trajek_corner_keys(double XLL, double YLL, double XUR, double YUR) {
    return page::gesture_codes([&](const auto& progress, std::string& keys) {
        return explore::corner_keys(progress, {XLL, YLL, XUR, YUR}, keys);
    });
}

// The last drawing's world corners (XLL, YLL, XUR, YUR), the body's pixel (col, row, beyond the
// surface too) where it is now or where it ended, whether the drawing is under way (1 or 0) and
// whether its finished picture waits for a key (1 or 0); nullptr before a drawing.
EMSCRIPTEN_KEEPALIVE const double* trajek_picture() {
    static std::array<double, 8> at{};
    const records::DrawingProgress& progress = *page::page_settings().progress;
    if (!progress.started) {
        return nullptr;
    }
    const records::CaseParams& p = progress.record.start;
    const model::State& Y = progress.now != nullptr ? progress.now->Y : progress.record.Y_end;
    const std::optional<screen::WorldWindow> window =
        screen::WorldWindow::from_corners(static_cast<float>(p.XLL), static_cast<float>(p.YLL),
                                          static_cast<float>(p.XUR), static_cast<float>(p.YUR));
    if (!window) {
        return nullptr;
    }
    at = {p.XLL,
          p.YLL,
          p.XUR,
          p.YUR,
          arith::store(window->x_px(Y[1])),
          arith::store(window->y_px(Y[3])),
          progress.now != nullptr ? 1.0 : 0.0,
          progress.at_picture ? 1.0 : 0.0};
    return at.data();
}

// Closes each start of the next run (as --close=K, crossing 0 the case's own) or, with more than
// one member, draws its family (as --family=N); members 0: none.
EMSCRIPTEN_KEEPALIVE void trajek_set_closing(int crossing, int members) {
    dialogue::RunSettings& settings = page::page_settings();
    settings.closing = members > 0 ? std::optional<dialogue::Closing>(dialogue::Closing{
                                         .crossing = crossing, .members = members})
                                   : std::nullopt;
}

// Whether the finished picture may be closed: 1 or 0 (page::closing_offered).
EMSCRIPTEN_KEEPALIVE int trajek_closing_offered() {
    return page::closing_offered(*page::page_settings().progress) ? 1 : 0;
}

// The crossing at which the finished picture's case closes (dialogue::own_crossing): a button
// names it in its closing, so that a case 4 typed later in that run, as a zoom of the picture
// types it, closes where the picture's case closes (case 2 at its fourth crossing, not its second).
EMSCRIPTEN_KEEPALIVE int trajek_own_crossing() {
    return dialogue::own_crossing(page::page_settings().progress->record.SEL);
}

// The keys that draw the finished picture's case again from the title (page::title_keys), as the
// codes the page queues, ending in -1; nullptr where no closing is offered.
EMSCRIPTEN_KEEPALIVE const int* trajek_title_keys() {
    return page::gesture_codes(
        [](const auto& progress, std::string& keys) { return page::title_keys(progress, keys); });
}
}
