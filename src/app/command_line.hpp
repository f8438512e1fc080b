#pragma once
// The command line: which screen to run on, the headless key script and snapshot files, the trace
// and report files, the bounds and pace of a drawing, closing its start and drawing its family, or
// --help / --version. Parsing has no side effects and may be repeated; main acts on the result.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "backends/headless/headless_backend.hpp"
#include "dialogue/run_settings.hpp"
#include "dialogue/views.hpp"

namespace app {

enum class BackendKind { Automatic, Window, Terminal, Headless };

// The screens the program can run on, each with the option that forces it; the automatic choice
// tries those that can fail in this order.
struct BackendEntry {
    BackendKind kind;
    std::string_view option;  // the long option that forces it
    std::string_view cannot;  // the line when the one forced cannot be had; empty: it always can
    std::string_view none;    // the automatic choice's words when it cannot be had
};
inline constexpr std::array<BackendEntry, 3> kBackends{{
    {BackendKind::Window, "--window", "cannot open the window", "no display"},
    {BackendKind::Terminal, "--terminal", "cannot run in the terminal", "no terminal"},
    {BackendKind::Headless, "--headless", "", ""},
}};

struct RunOptions {
    BackendKind backend = BackendKind::Automatic;
    bool fullscreen = false;                           // the window starts fullscreen
    std::deque<backends::headless::ScriptEntry> keys;  // headless only
    backends::headless::SnapshotTargets snapshot;      // headless only
    std::optional<std::string> trace_path;             // "-" is standard output
    std::optional<std::string> report_path;            // "-" is standard output
    std::optional<std::int64_t> max_steps;     // accepted steps after which a drawing is finished
    std::optional<double> pace_seconds;        // wall time per time unit of the orbit, > 0
    dialogue::Views views{};                   // the teaching views on the orbit screen
    std::optional<dialogue::Closing> closing;  // --close, --family: each start closed first
};

struct ShowHelp {};
struct ShowVersion {};
// A bad command line: the one-line message for standard error; the program ends with status 2.
struct UsageError {
    std::string message;
};

using CommandLine = std::variant<RunOptions, ShowHelp, ShowVersion, UsageError>;

// args: the arguments after the program name.
CommandLine parse_command_line(std::span<const std::string_view> args);

std::string help_text();
std::string version_text();

}  // namespace app
