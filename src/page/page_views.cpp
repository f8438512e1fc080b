// The page's teaching views: the two toggles, the panel of the drawing's figures and the drop of a
// body at rest by a click on the finished picture. The text of the last two is views_text's.

#include "page/page_views.hpp"

#include <emscripten/emscripten.h>

#include <string>

#include "page/page_keys.hpp"
#include "page/views_text.hpp"
#include "records/drawing_progress.hpp"

namespace page {

dialogue::RunSettings& page_settings() {
    static records::DrawingProgress progress;
    static dialogue::RunSettings settings{.progress = &progress};
    return settings;
}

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
    static std::string keys;
    static std::string why;  // never: the drop's keys are the dialogue's own
    return page::drop_keys(*page::page_settings().progress, col, row, keys)
               ? page::page_codes(keys, why)
               : nullptr;
}
}
