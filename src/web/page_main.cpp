// The program's entry for the web page. The page's script starts each run of the program (from the
// title to the answer N or a break) and, while one waits, may ask for its screen as a PNG or for
// its trace: the same file and the same CSV that --snap and --trace give.

#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "dialogue/program.hpp"
#include "dialogue/trace.hpp"
#include "screen/png_writer.hpp"
#include "screen/web/web_backend.hpp"

namespace {

std::unique_ptr<screen::web::WebBackend> backend;
std::ostringstream trace_out;
std::string trace_text;

}  // namespace

extern "C" {

// One run of the program; its exit status. The page calls the functions below directly, not
// through ccall, as they are called while this one is suspended.
EMSCRIPTEN_KEEPALIVE int trajek_run() {
    backend = std::make_unique<screen::web::WebBackend>();
    trace_out.str("");
    dialogue::Trace trace(trace_out);
    return dialogue::run_program(*backend, &trace, std::cerr);
}

// Writes the screen as last shown to a PNG in the page's memory file system; returns the file's
// path, or nullptr when it could not be written.
EMSCRIPTEN_KEEPALIVE const char* trajek_snapshot() {
    static constexpr const char* kPath = "/trajek-screen.png";
    try {
        screen::write_png(backend ? backend->shown_frame() : screen::Frame{}, kPath);
        return kPath;
    } catch (const screen::PngError& error) {
        std::cerr << "trajek: " << error.what() << '\n';
        return nullptr;
    }
}

// The trace of the current or last run so far, as a C string that stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* trajek_trace() {
    trace_text = trace_out.str();
    return trace_text.c_str();
}
}
