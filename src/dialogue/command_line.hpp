#pragma once
// The command line: which screen to run on, the headless key script and snapshot files, the trace
// file, or --help / --version. Parsing has no side effects; main acts on the result.

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "screen/headless_backend.hpp"

namespace dialogue {

enum class BackendKind { Automatic, Window, Terminal, Headless };

struct RunOptions {
    BackendKind backend = BackendKind::Automatic;
    std::deque<screen::ScriptEntry> keys;   // headless only
    screen::SnapshotTargets snapshot;       // headless only
    std::optional<std::string> trace_path;  // "-" is standard output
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

}  // namespace dialogue
