// The program's entry for the web page. The page's script starts each run of the program (from the
// title to the answer N or a break) and, while one waits, may ask for its screen as a PNG or for
// its trace: the same file and the same CSV that --snap and --trace give.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "dialogue/program.hpp"
#include "dialogue/run_settings.hpp"
#include "dialogue/trace.hpp"
#include "output/output_file.hpp"
#include "output/png_writer.hpp"
#include "web/web_backend.hpp"

namespace {

std::unique_ptr<screen::web::WebBackend> backend;
std::optional<dialogue::Trace> trace;  // of the run under way

void report(const std::exception& error) {
    std::cerr << "trajek: " << error.what() << '\n';
}

}  // namespace

extern "C" {

// One run of the program, its trace written to trace_path (a device of the page's script); the
// exit status. The page calls the functions below directly, not through ccall, as they are
// called while this one is suspended.
EMSCRIPTEN_KEEPALIVE int trajek_run(const char* trace_path) {
    backend = std::make_unique<screen::web::WebBackend>();
    int status = 1;
    try {
        trace.emplace(trace_path);
        status = dialogue::run_program(*backend, {&*trace, std::nullopt, std::nullopt}, std::cerr);
        if (!trace->failed()) {
            trace->finish();
        }
    } catch (const std::exception& error) {
        report(error);
        status = 1;
    }
    trace.reset();
    return status;
}

// Whatever the run has written so far reaches the page's script.
EMSCRIPTEN_KEEPALIVE void trajek_flush() {
    try {
        if (trace) {
            trace->flush();
        }
    } catch (const output::OutputError&) {
        // The run meets the failure at its next write of the trace and reports it.
    }
    std::fflush(nullptr);
}

// Writes the screen as last shown to a PNG in the page's memory file system; returns the file's
// path, or nullptr when it could not be written.
EMSCRIPTEN_KEEPALIVE const char* trajek_snapshot() {
    static constexpr const char* kPath = "/trajek-screen.png";
    try {
        output::write_png(backend ? backend->shown_frame() : screen::Frame{}, kPath);
        return kPath;
    } catch (const output::OutputError& error) {
        report(error);
        return nullptr;
    }
}
}
