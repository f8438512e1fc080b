// The entry point: reads the command line, opens the trace and the screen, and runs the program.

#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "dialogue/backend_choice.hpp"
#include "dialogue/command_line.hpp"
#include "dialogue/program.hpp"
#include "dialogue/trace.hpp"
#include "screen/terminal/terminal_backend.hpp"
#include "screen/window/window_backend.hpp"

namespace {

// Gives the exit status. The declaration order matters: locals are destroyed in reverse, so the
// backend goes first, then trace, and trace_file last, after the trace that was built on it.
int run(dialogue::RunOptions& options) {
    std::ofstream trace_file;
    std::optional<dialogue::Trace> trace;
    if (options.trace_path) {
        if (*options.trace_path == "-") {
            trace.emplace(std::cout);
        } else {
            // Opened ahead of the screen, so a path that cannot be written ends the run with
            // status 1 before any backend is tried.
            trace_file.open(*options.trace_path);
            if (!trace_file) {
                std::cerr << "trajek: cannot write the trace file " << *options.trace_path << '\n';
                return 1;
            }
            trace.emplace(trace_file);
        }
    }
    // The terminal screen is drawn on standard output, so it cannot also carry the trace.
    const bool trace_on_stdout = options.trace_path && *options.trace_path == "-";
    // The return type is spelled out because the two returns differ in type, nullptr and a
    // unique_ptr. A refusal leaves its reason in why.
    auto open_terminal = [trace_on_stdout](std::string& why) -> std::unique_ptr<screen::Backend> {
        if (trace_on_stdout) {
            why = "standard output carries the trace (--trace -)";
            return nullptr;
        }
        return screen::terminal::open_terminal_backend(why);
    };
    const dialogue::BackendOpeners openers{screen::window::open_window_backend, open_terminal};
    std::string message;
    const std::unique_ptr<screen::Backend> backend =
        dialogue::choose_backend(options, openers, message);
    if (!backend) {
        std::cerr << message << '\n';
        return 1;
    }
    return dialogue::run_program(*backend, trace ? &*trace : nullptr, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    // Views into argv, whose strings last as long as the process, so nothing is copied.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    dialogue::CommandLine command = dialogue::parse_command_line(args);
    if (const auto* error = std::get_if<dialogue::UsageError>(&command)) {
        std::cerr << error->message << '\n';
        return 2;
    }
    if (std::holds_alternative<dialogue::ShowHelp>(command)) {
        std::cout << dialogue::help_text();
        return 0;
    }
    if (std::holds_alternative<dialogue::ShowVersion>(command)) {
        std::cout << dialogue::version_text();
        return 0;
    }
    // The three other alternatives have returned by now, so std::get finds RunOptions. An
    // exception unwinds run before the handler starts, so the backend is already destroyed when
    // the message is written.
    try {
        return run(std::get<dialogue::RunOptions>(command));
    } catch (const std::exception& error) {
        std::cerr << "trajek: " << error.what() << '\n';
        return 1;
    }
}
