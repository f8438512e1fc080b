// What the page reads of the program besides its runs: a built-in case's values for the case
// form, and the screen as last shown, as text for screen readers and as the PNG --snap writes.

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <string>

#include "dialogue/builtin_setup.hpp"
#include "output/output_file.hpp"
#include "output/png_writer.hpp"
#include "page/page_run.hpp"
#include "records/case_params.hpp"
#include "screen/frame.hpp"

extern "C" {

// The values of built-in case sel (1 to 3) in the order case 4 asks for them: x, y, xdot, ydot,
// the mass ratio, the lower left and upper right corners (x, y each), TI, TF, H. For the page's
// form; the mass ratio of the run under way stays.
EMSCRIPTEN_KEEPALIVE const double* trajek_builtin_case(int sel) {
    static std::array<double, 12> values;
    const auto [params, MU] = dialogue::builtin_setup(static_cast<std::int16_t>(sel));
    values = {params.Y[1], params.Y[3], params.Y[2], params.Y[4], MU,        params.XLL,
              params.YLL,  params.XUR,  params.YUR,  params.TI,   params.TF, params.H};
    return values.data();
}

// The text grid as last shown, one line per row, as --text writes it: for the page's screen
// readers.
EMSCRIPTEN_KEEPALIVE const char* trajek_screen_text() {
    static std::string text;
    text = screen::text_dump(page::shown_frame());
    return text.c_str();
}

// Writes the screen as last shown to a PNG in the page's memory file system; returns the file's
// path, or nullptr when it could not be written.
EMSCRIPTEN_KEEPALIVE const char* trajek_snapshot() {
    static constexpr const char* kPath = "/trajek-screen.png";
    try {
        output::write_png(page::shown_frame(), kPath);
        return kPath;
    } catch (const output::OutputError& error) {
        page::report(error.what());
        return nullptr;
    }
}
}
