// Options are taken in any order; a value is always the next argument, so a key script may start
// with "-". A later --trace, --keys, --snap or --text replaces an earlier one. The key script is
// parsed here, so that an unknown escape in it is a bad command line like any other.

#include "dialogue/command_line.hpp"

#include <stdexcept>
#include <utility>

namespace dialogue {

namespace {

constexpr std::string_view kUsageHint = "; try 'trajek --help'";

// Wraps the bare message in the program's name and the hint, so callers pass only the middle:
// "unknown option '-x'" becomes "trajek: unknown option '-x'; try 'trajek --help'".
UsageError usage_error(std::string message) {
    return UsageError{"trajek: " + std::move(message) + std::string(kUsageHint)};
}

std::string_view kind_option(BackendKind kind) {
    switch (kind) {
        case BackendKind::Window:
            return "--window";
        case BackendKind::Terminal:
            return "--terminal";
        case BackendKind::Headless:
            return "--headless";
        // The one caller has ruled Automatic out before it asks, so the empty string below does
        // not reach a message.
        case BackendKind::Automatic:
            break;
    }
    return "";
}

}  // namespace

// Works in two stages: the loop takes the arguments from left to right and stops at the first bad
// one, then the checks that depend on the whole line run, since --headless may come after the
// options that need it.
CommandLine parse_command_line(std::span<const std::string_view> args) {
    RunOptions options;
    std::optional<std::string_view> keys_text;
    // Kept for the error message: "--snap a.png --keys x" without --headless is reported as a
    // fault of --snap.
    std::optional<std::string_view> headless_only;  // the first option that needs --headless
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help") {
            // Returns at once, so nothing after it is looked at, but an error before it wins:
            // "--help --foo" shows the help, "--foo --help" is a usage error.
            return ShowHelp{};
        }
        if (arg == "--version") {
            return ShowVersion{};
        }
        if (arg == "--window" || arg == "--terminal" || arg == "--headless") {
            const BackendKind kind = arg == "--window"     ? BackendKind::Window
                                     : arg == "--terminal" ? BackendKind::Terminal
                                                           : BackendKind::Headless;
            // Naming the same screen twice is accepted; only two different ones clash, and the
            // message gives them in the order typed.
            if (options.backend != BackendKind::Automatic && options.backend != kind) {
                return usage_error(std::string(kind_option(options.backend)) + " and " +
                                   std::string(arg) + " exclude each other");
            }
            options.backend = kind;
            continue;
        }
        if (arg == "--keys" || arg == "--snap" || arg == "--text" || arg == "--trace") {
            if (i + 1 == args.size()) {
                return usage_error("option " + std::string(arg) + " needs a value");
            }
            // Steps past the value as well, so the loop never reads it as an option: in "--keys
            // --help" the key script is "--help".
            const std::string_view value = args[++i];
            // Tracing works with every backend, so it leaves before headless_only is noted.
            if (arg == "--trace") {
                options.trace_path = std::string(value);
                continue;
            }
            if (!headless_only) {
                headless_only = arg;
            }
            if (arg == "--keys") {
                keys_text = value;
            } else if (arg == "--snap") {
                options.snapshot.png_path = std::string(value);
            } else {
                options.snapshot.text_path = std::string(value);
            }
            continue;
        }
        // A lone "-" ends here too; as the value of --text or --trace it was consumed above.
        if (arg.starts_with("-")) {
            return usage_error("unknown option '" + std::string(arg) + "'");
        }
        return usage_error("unexpected argument '" + std::string(arg) + "'");
    }
    // With no screen option the backend stays Automatic, which also takes this branch and refuses
    // the headless options.
    if (options.backend != BackendKind::Headless) {
        if (headless_only) {
            return usage_error(std::string(*headless_only) + " works only with --headless");
        }
        return options;
    }
    // Tests whether the option was given, not whether it has text: an empty --keys value passes.
    if (!keys_text) {
        return usage_error("--headless needs --keys TEXT");
    }
    // The parser reports a bad script by throwing; caught here, it becomes a usage error like the
    // others.
    try {
        options.keys = screen::parse_key_script(*keys_text);
    } catch (const std::invalid_argument& error) {
        return usage_error("bad key script for --keys: " + std::string(error.what()));
    }
    return options;
}

std::string help_text() {
    // A raw string, so the backslashes in the key list and the example are printed as typed, and
    // every line break and space here is part of the output.
    return R"(Usage: trajek [--window | --terminal] [--trace FILE]
       trajek --headless --keys TEXT [--snap FILE.png] [--text FILE] [--trace FILE]
       trajek --help | --version

Computes and draws trajectories of the planar circular restricted three-body problem
(Earth and Moon, rotating frame) with an adaptive Runge-Kutta-Fehlberg 4(5) integration.

Screens:
  (none)           the window where a display can be had, else the terminal
  --window         the window; fails with a message when there is no display
  --terminal       the terminal; fails with a message when stdin or stdout is not one
  --headless       no screen at all: for scripted screenshots and bug reports
    --keys TEXT    keys typed ahead, as if pressed before the program started:
                   \n Enter, \e Esc, \b Backspace, \l Left, \c Ctrl+Break, \\ backslash
    --snap FILE    when the keys are used up, write the screen to FILE as a PNG
    --text FILE    when the keys are used up, write the text grid to FILE, one line
                   per row ("-": standard output)

Output:
  --trace FILE     one CSV line per accepted integration step, t,x,xdot,y,ydot, with
                   17 significant digits, after a header line ("-": standard output)

Exit status: 0 after the answer N, Ctrl+Break or the end of the headless keys;
1 after a run-time fault or when no screen can be had; 2 for a bad command line.

Example: trajek --headless --keys 'x1\n1D-8\n' --snap l1.png
)";
}

std::string version_text() {
    // The literals are joined at compile time, so TRAJEK_VERSION has to be defined as a quoted
    // string.
    return "trajek " TRAJEK_VERSION "\n";
}

}  // namespace dialogue
