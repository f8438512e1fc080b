// What the page's status line and its labels over the canvas need of the drawing: which drawing
// is the last begun, its picture's name, and where its libration points lie. The text is
// announce_text's.

#include <emscripten/emscripten.h>

#include <array>
#include <chrono>
#include <string>

#include "model/deriv.hpp"
#include "page/announce_text.hpp"
#include "page/page_views.hpp"

extern "C" {

// Tells one drawing from the next: when the last one began, in clock ticks; 0 before the first.
EMSCRIPTEN_KEEPALIVE double trajek_drawing_begun() {
    const records::DrawingProgress& progress = *page::page_settings().progress;
    return progress.started ? static_cast<double>(progress.started_at.time_since_epoch().count())
                            : 0.0;
}

// Whether the last drawing is still under way.
EMSCRIPTEN_KEEPALIVE int trajek_drawing_under_way() {
    return page::page_settings().progress->now != nullptr ? 1 : 0;
}

// The name of the last drawing's picture: its case and its start; empty before the first.
EMSCRIPTEN_KEEPALIVE const char* trajek_picture_name() {
    static std::string name;
    const records::DrawingProgress& progress = *page::page_settings().progress;
    name = progress.started ? page::picture_name(progress.record) : std::string();
    return name.c_str();
}

// The pixels (col, row) of L1 to L5 as the last drawing marks them, ten ints; nullptr when the
// view is off or no drawing has begun.
EMSCRIPTEN_KEEPALIVE const int* trajek_libration_pixels() {
    static std::array<int, 10> pixels{};
    const dialogue::RunSettings& settings = page::page_settings();
    if (!settings.views.libration || !settings.progress->started ||
        !page::libration_pixels(settings.progress->record, model::MU, pixels)) {
        return nullptr;
    }
    return pixels.data();
}
}
