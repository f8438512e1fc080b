// The program's entry for the web page. The page's script starts each run of the program (from the
// title to the answer N or a break) and, while one waits, may ask for its trace: the same CSV that
// --trace gives. Its other exports are in page_keys.cpp (key scripts) and page_data.cpp (case
// values, the screen's text and PNG).

#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "backends/web/web_backend.hpp"
#include "dialogue/program.hpp"
#include "dialogue/run_settings.hpp"
#include "output/output_file.hpp"
#include "page/page_run.hpp"
#include "page/page_views.hpp"
#include "records/trace.hpp"

namespace {

std::unique_ptr<backends::web::WebBackend> backend;
std::optional<records::Trace> trace;  // of the run under way
dialogue::RunSettings& settings = page::page_settings();

}  // namespace

namespace page {

const screen::Frame& shown_frame() {
    static const screen::Frame blank{};
    return backend ? backend->shown_frame() : blank;
}

void report(const char* what) {
    std::fprintf(stderr, "trajek: %s\n", what);
}

}  // namespace page

extern "C" {

// Wall seconds per time unit of the orbit, as --pace gives them; 0 or less: as fast as it computes.
EMSCRIPTEN_KEEPALIVE void trajek_set_pace(double seconds) {
    settings.pace_seconds = seconds > 0 ? std::optional<double>(seconds) : std::nullopt;
}

// One run of the program, its trace written to trace_path (a device of the page's script); the
// exit status. The page calls the other exports directly, not through ccall, as they are called
// while this one is suspended.
EMSCRIPTEN_KEEPALIVE int trajek_run(const char* trace_path) {
    backend = std::make_unique<backends::web::WebBackend>();
    int status = 1;
    try {
        trace.emplace(trace_path);
        settings.trace = &*trace;
        std::string fault;
        status = dialogue::run_program(*backend, settings, fault);
        std::fputs(fault.c_str(), stderr);
        // A trace that failed on the way is dropped while the run goes on: finishing says so.
        trace->finish();
    } catch (const std::exception& error) {
        page::report(error.what());
        status = 1;
    }
    settings.trace = nullptr;
    trace.reset();
    return status;
}

// Whether a pause asked for now is taken: anywhere in a run but at a prompt (so also while a
// family's next member is sought), and while one holds.
EMSCRIPTEN_KEEPALIVE int trajek_takes_pause() {
    return backend && backend->takes_pause() ? 1 : 0;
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
}
