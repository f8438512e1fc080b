// The program's entry for the web page. The page's script starts each run of the program (from the
// title to the answer N or a break) and, while one waits, may ask for its screen as a PNG or for
// its trace: the same file and the same CSV that --snap and --trace give.

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "backends/headless/key_script.hpp"
#include "dialogue/builtin_cases.hpp"
#include "dialogue/case_params.hpp"
#include "dialogue/program.hpp"
#include "dialogue/run_settings.hpp"
#include "dialogue/trace.hpp"
#include "model/deriv.hpp"
#include "output/output_file.hpp"
#include "output/png_writer.hpp"
#include "screen/frame.hpp"
#include "web/page_bridge.hpp"
#include "web/web_backend.hpp"

namespace {

std::unique_ptr<screen::web::WebBackend> backend;
std::optional<dialogue::Trace> trace;  // of the run under way
// The orbit display reads the pace as each drawing starts, so a change made on the page while the
// program runs takes effect at the next drawing.
dialogue::RunSettings settings;
std::string key_script;        // the page's, to be read
std::string key_script_error;  // why the last key script was refused

// The page's console shows standard error.
void report(const char* what) {
    std::fprintf(stderr, "trajek: %s\n", what);
}

}  // namespace

extern "C" {

// Wall seconds per time unit of the orbit, as --pace gives them; 0 or less: as fast as it computes.
EMSCRIPTEN_KEEPALIVE void trajek_set_pace(double seconds) {
    settings.pace_seconds = seconds > 0 ? std::optional<double>(seconds) : std::nullopt;
}

// One run of the program, its trace written to trace_path (a device of the page's script); the
// exit status. The page calls the functions below directly, not through ccall, as they are
// called while this one is suspended.
EMSCRIPTEN_KEEPALIVE int trajek_run(const char* trace_path) {
    backend = std::make_unique<screen::web::WebBackend>();
    int status = 1;
    try {
        trace.emplace(trace_path);
        settings.trace = &*trace;
        std::string fault;
        status = dialogue::run_program(*backend, settings, fault);
        std::fputs(fault.c_str(), stderr);
        if (!trace->failed()) {
            trace->finish();
        }
    } catch (const std::exception& error) {
        report(error.what());
        status = 1;
    }
    settings.trace = nullptr;
    trace.reset();
    return status;
}

// Room for a key script of length bytes, which the page writes there for trajek_parse_keys.
EMSCRIPTEN_KEEPALIVE char* trajek_key_script(int length) {
    key_script.assign(static_cast<std::size_t>(length), '\0');
    return key_script.data();
}

// Reads the key script, written as --keys takes it. Returns the keys as the page queues them
// (page_take_key's codes, a break as kScriptBreakCode), ending in -1; or nullptr, and
// trajek_key_script_error() says why. The page calls it directly, as trajek_run may be suspended.
EMSCRIPTEN_KEEPALIVE const int* trajek_parse_keys() {
    static std::vector<int> codes;
    codes.clear();
    try {
        for (const screen::ScriptEntry& entry : screen::parse_key_script(key_script)) {
            if (const auto* key = std::get_if<screen::Key>(&entry)) {
                codes.push_back(static_cast<int>(key->code) * 256 +
                                static_cast<unsigned char>(key->ch));
            } else {
                codes.push_back(screen::web::kScriptBreakCode);
            }
        }
    } catch (const std::invalid_argument& error) {
        key_script_error = error.what();
        return nullptr;
    }
    codes.push_back(-1);
    return codes.data();
}

EMSCRIPTEN_KEEPALIVE const char* trajek_key_script_error() {
    return key_script_error.c_str();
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

// The values of built-in case sel (1 to 3) in the order case 4 asks for them: x, y, xdot, ydot,
// the mass ratio, the lower left and upper right corners (x, y each), TI, TF, H. For the page's
// form; the mass ratio of the run under way stays.
EMSCRIPTEN_KEEPALIVE const double* trajek_builtin_case(int sel) {
    static std::array<double, 12> values;
    dialogue::CaseParams params;
    const double mu = model::MU;
    dialogue::set_builtin_case(static_cast<std::int16_t>(sel), params);
    values = {params.Y[1], params.Y[3], params.Y[2], params.Y[4], model::MU, params.XLL,
              params.YLL,  params.XUR,  params.YUR,  params.TI,   params.TF, params.H};
    model::MU = mu;
    return values.data();
}

// The text grid as last shown, one line per row, as --text writes it: for the page's screen
// readers.
EMSCRIPTEN_KEEPALIVE const char* trajek_screen_text() {
    static std::string text;
    text = screen::text_dump(backend ? backend->shown_frame() : screen::Frame{});
    return text.c_str();
}

// Writes the screen as last shown to a PNG in the page's memory file system; returns the file's
// path, or nullptr when it could not be written.
EMSCRIPTEN_KEEPALIVE const char* trajek_snapshot() {
    static constexpr const char* kPath = "/trajek-screen.png";
    try {
        output::write_png(backend ? backend->shown_frame() : screen::Frame{}, kPath);
        return kPath;
    } catch (const output::OutputError& error) {
        report(error.what());
        return nullptr;
    }
}
}
