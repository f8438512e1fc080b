// getopt_long parses the GNU way: --opt=value or --opt value, any unique prefix of a long option,
// -- ends the options. It keeps its state in globals, so each parse starts it afresh (optind = 0)
// on a copy of the arguments, which it may reorder. A value is taken whole, so a key script may
// start with "-". A later --trace, --report, --keys, --snap or --text replaces an earlier one. The
// key script is parsed here, so that an unknown escape or a byte that is no key is a bad command
// line like any other; so are two outputs that would write one file.

#include "app/command_line.hpp"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "output/output_path.hpp"
#include "output/printable.hpp"

namespace app {

namespace {

enum Option : int {
    kHelp = 'h',
    kVersion = 'V',
    kWindow = 256,  // the options without a short form
    kTerminal,
    kHeadless,
    kFullscreen,
    kKeys,
    kSnap,
    kText,
    kTrace,
    kReport,
    kMaxSteps,
    kPace,
    kLibration,
    kZvc,
    kClose,
    kFamily,
};

// The screens' options, in the order of kBackends.
static_assert(kBackends[kWindow - kWindow].kind == BackendKind::Window &&
              kBackends[kTerminal - kWindow].kind == BackendKind::Terminal &&
              kBackends[kHeadless - kWindow].kind == BackendKind::Headless);

constexpr std::array<option, 18> kOptions{{
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"window", no_argument, nullptr, kWindow},
    {"terminal", no_argument, nullptr, kTerminal},
    {"headless", no_argument, nullptr, kHeadless},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"keys", required_argument, nullptr, kKeys},
    {"snap", required_argument, nullptr, kSnap},
    {"text", required_argument, nullptr, kText},
    {"trace", required_argument, nullptr, kTrace},
    {"report", required_argument, nullptr, kReport},
    {"max-steps", required_argument, nullptr, kMaxSteps},
    {"pace", required_argument, nullptr, kPace},
    {"libration", no_argument, nullptr, kLibration},
    {"zvc", no_argument, nullptr, kZvc},
    {"close", optional_argument, nullptr, kClose},
    {"family", required_argument, nullptr, kFamily},
    {nullptr, 0, nullptr, 0},
}};

// '+': options end at the first operand whatever the environment says; ':': a missing value is
// told apart from an unknown option.
constexpr const char* kShortOptions = "+:hV";

constexpr std::string_view kUsageHint = "; try 'trajek --help'";

UsageError usage_error(std::string message) {
    return UsageError{"trajek: " + std::move(message) + std::string(kUsageHint)};
}

std::string option_name(int id) {
    for (const option& entry : kOptions) {
        if (entry.name != nullptr && entry.val == id) {
            return std::string("--") + entry.name;
        }
    }
    return std::string("-") + static_cast<char>(id);
}

// What getopt_long refused, as the user wrote it: an unknown option, a prefix of several, or a
// value for an option that takes none.
UsageError refused_option(int id, std::string_view arg) {
    if (id != 0) {
        for (const option& entry : kOptions) {
            if (entry.name != nullptr && entry.val == id) {
                return usage_error("option " + option_name(id) + " takes no value");
            }
        }
        return usage_error("unknown option '-" +
                           output::printable(std::string(1, static_cast<char>(id))) + "'");
    }
    if (arg.starts_with("--")) {
        const std::string_view name = arg.substr(2, arg.find('=') - 2);
        std::string matches;
        for (const option& entry : kOptions) {
            if (entry.name != nullptr && std::string_view(entry.name).starts_with(name)) {
                matches += (matches.empty() ? "" : ", ") + option_name(entry.val);
            }
        }
        if (!name.empty() && matches.find(',') != std::string::npos) {
            return usage_error("option '" + output::printable(arg) + "' is ambiguous: " + matches);
        }
    }
    return usage_error("unknown option '" + output::printable(arg) + "'");
}

std::string_view kind_option(BackendKind kind) {
    for (const BackendEntry& entry : kBackends) {
        if (entry.kind == kind) {
            return entry.option;
        }
    }
    return "";
}

std::optional<std::int64_t> step_count(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> seconds(std::string_view text) {
    double value = 0.0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = error == std::errc{} && end == text.data() + text.size();
#else
    // A C++ library without floating-point from_chars (emscripten's): strtod, held to the
    // characters from_chars reads (no blanks, no leading plus, no hexadecimal).
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    const bool whole = !copy.empty() && copy[0] != '+' &&
                       copy.find_first_not_of("0123456789.eE+-") == std::string::npos &&
                       end == copy.c_str() + copy.size();
#endif
    if (!whole || !std::isfinite(value) || !(value > 0.0)) {
        return std::nullopt;
    }
    return value;
}

// The members of a family are all found before the first is drawn, and each is held until the
// picture is left: a bound keeps a mistyped count from running for hours.
constexpr int kMaxMembers = 1000;

// A whole number from 1 to most, as written: no sign, no blanks.
std::optional<int> count_from_one(std::string_view text, int most) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 1 || value > most) {
        return std::nullopt;
    }
    return value;
}

// The first two outputs that would write one file, as "--text f and --trace ./f".
std::optional<std::string> shared_output(const RunOptions& options) {
    const std::array<std::pair<const char*, const std::optional<std::string>*>, 4> outputs{{
        {"--snap", &options.snapshot.png_path},
        {"--text", &options.snapshot.text_path},
        {"--trace", &options.trace_path},
        {"--report", &options.report_path},
    }};
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            const auto& [first_option, first] = outputs[i];
            const auto& [second_option, second] = outputs[j];
            if (!*first || !*second) {
                continue;
            }
            // "-" for the text grid and the trace or the report is one stream: the lines of the
            // drawings, then the grid. The trace and the report would mix their lines.
            const bool one_stream = i == 1 && j >= 2 && **first == "-" && **second == "-";
            if (!one_stream && output::same_output(**first, **second)) {
                return std::string(first_option) + " " + output::printable(**first) + " and " +
                       second_option + " " + output::printable(**second);
            }
        }
    }
    return std::nullopt;
}

// The command line as read, option by option; the rules between options are checked once it has
// all been read.
struct Reading {
    RunOptions options;
    std::optional<std::string_view> keys_text;
    std::optional<int> headless_only;  // the first option that needs --headless
};

// Reads the option getopt_long returned as id, with its value. Returns what the command line
// comes to where this option decides it: help, the version, or an error.
std::optional<CommandLine> read_option(int id, std::string_view value, std::string_view arg,
                                       Reading& reading) {
    RunOptions& options = reading.options;
    switch (id) {
        case kHelp:
            return ShowHelp{};
        case kVersion:
            return ShowVersion{};
        case kWindow:
        case kTerminal:
        case kHeadless: {
            const BackendKind kind = kBackends[static_cast<std::size_t>(id - kWindow)].kind;
            if (options.backend != BackendKind::Automatic && options.backend != kind) {
                return usage_error(std::string(kind_option(options.backend)) + " and " +
                                   std::string(kind_option(kind)) + " exclude each other");
            }
            options.backend = kind;
            return std::nullopt;
        }
        case kFullscreen:
            options.fullscreen = true;
            return std::nullopt;
        case kLibration:
            options.views.libration = true;
            return std::nullopt;
        case kZvc:
            options.views.zvc = true;
            return std::nullopt;
        case kKeys:
        case kSnap:
        case kText:
            if (!reading.headless_only) {
                reading.headless_only = id;
            }
            if (id == kKeys) {
                reading.keys_text = value;
                return std::nullopt;
            }
            if (value.empty()) {
                return usage_error("option " + option_name(id) + " needs a file name");
            }
            (id == kSnap ? options.snapshot.png_path : options.snapshot.text_path) =
                std::string(value);
            return std::nullopt;
        case kTrace:
        case kReport:
            if (value.empty()) {
                return usage_error("option " + option_name(id) + " needs a file name");
            }
            (id == kTrace ? options.trace_path : options.report_path) = std::string(value);
            return std::nullopt;
        case kMaxSteps:
            options.max_steps = step_count(value);
            if (!options.max_steps) {
                return usage_error("--max-steps needs a whole number of steps, 0 or more, not '" +
                                   output::printable(value) + "'");
            }
            return std::nullopt;
        case kPace:
            options.pace_seconds = seconds(value);
            if (!options.pace_seconds) {
                return usage_error("--pace needs a positive number of seconds, not '" +
                                   output::printable(value) + "'");
            }
            return std::nullopt;
        case kClose:
        case kFamily: {
            dialogue::Closing& closing =
                options.closing ? *options.closing : options.closing.emplace();
            if (id == kFamily) {
                const std::optional<int> members = count_from_one(value, kMaxMembers);
                if (!members) {
                    return usage_error("--family needs a whole number of members from 1 to " +
                                       std::to_string(kMaxMembers) + ", not '" +
                                       output::printable(value) + "'");
                }
                closing.members = *members;
                return std::nullopt;
            }
            if (optarg == nullptr) {
                return std::nullopt;  // the case's own crossing, or one given before
            }
            const std::optional<int> crossing =
                count_from_one(value, std::numeric_limits<int>::max());
            if (!crossing) {
                return usage_error(
                    "--close needs the number of a crossing of y = 0, 1 or more, "
                    "not '" +
                    output::printable(value) + "'");
            }
            closing.crossing = *crossing;
            return std::nullopt;
        }
        case ':':
            return usage_error("option " + option_name(optopt) + " needs a value");
        default:
            return refused_option(optopt, arg);
    }
}

// The rules between the options read: which go together, and which need another.
CommandLine checked(Reading reading) {
    RunOptions& options = reading.options;
    if (options.fullscreen &&
        (options.backend == BackendKind::Terminal || options.backend == BackendKind::Headless)) {
        return usage_error("--fullscreen works only with the window");
    }
    if (options.backend != BackendKind::Headless && reading.headless_only) {
        return usage_error(option_name(*reading.headless_only) + " works only with --headless");
    }
    if (options.backend == BackendKind::Headless) {
        if (!reading.keys_text) {
            return usage_error("--headless needs --keys TEXT");
        }
        try {
            options.keys = backends::headless::parse_key_script(*reading.keys_text);
        } catch (const std::invalid_argument& error) {
            return usage_error("bad key script for --keys: " + std::string(error.what()));
        }
    }
    if (const auto shared = shared_output(options)) {
        return usage_error(*shared + " are the same file");
    }
    return std::move(options);
}

// Units of text (words, or a word with what must stay on its line) filled into lines of at most
// 76 columns, each indented by indent blanks.
std::string filled(const std::vector<std::string>& units, std::size_t indent) {
    constexpr std::size_t kWidth = 76;
    std::string text;
    std::string line;
    for (const std::string& unit : units) {
        if (!line.empty() && indent + line.size() + 1 + unit.size() > kWidth) {
            text += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + unit;
    }
    return text + std::string(indent, ' ') + line + "\n";
}

// The lines under --keys: the key script's escapes, each with its key.
std::string key_script_help() {
    std::vector<std::string> units;
    for (const backends::headless::KeyEscape& escape : backends::headless::kKeyEscapes) {
        std::string unit{'\\', escape.letter, ' '};
        unit.append(escape.key).push_back(',');
        units.push_back(std::move(unit));
    }
    units.back().back() = ';';
    constexpr std::string_view kRule =
        "any other printable ASCII character types itself; other bytes are refused";
    for (std::size_t start = 0; start < kRule.size();) {
        const std::size_t end = std::min(kRule.find(' ', start), kRule.size());
        units.emplace_back(kRule.substr(start, end - start));
        start = end + 1;
    }
    return filled(units, 26);
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string_view> args) {
    std::vector<std::string> words{"trajek"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    optind = 0;
    opterr = 0;

    Reading reading;
    for (int id = 0;
         (id = getopt_long(argc, argv.data(), kShortOptions, kOptions.data(), nullptr)) != -1;) {
        const std::string_view value = optarg != nullptr ? optarg : "";
        if (auto decided =
                read_option(id, value, argv[static_cast<std::size_t>(optind - 1)], reading)) {
            return *std::move(decided);
        }
    }
    if (optind < argc) {
        return usage_error("unexpected argument '" +
                           output::printable(argv[static_cast<std::size_t>(optind)]) + "'");
    }
    return checked(std::move(reading));
}

std::string help_text() {
    return R"(Usage: trajek [OPTION]...
  or:  trajek --headless --keys=TEXT [OPTION]...
Compute and draw trajectories of the planar circular restricted three-body
problem (Earth and Moon, rotating frame) with an adaptive Runge-Kutta-Fehlberg
4(5) integration.

The screen (by default the window where one can be opened, else the terminal):
      --window          the window; fails when there is no display
      --terminal        the terminal; fails when stdin or stdout is not one
      --fullscreen      start the window fullscreen (Alt+Enter toggles it)
      --headless        no screen, for scripted screenshots and bug reports

The headless mode:
      --keys=TEXT       keys typed ahead, as if pressed before the start:
)" + key_script_help() +
           R"(      --snap=FILE       when the keys are used up, write the screen to FILE
                          as a PNG ("-": standard output, alone on it)
      --text=FILE       when the keys are used up, write the text grid to
                          FILE, one line per row ("-": standard output)

The drawing:
      --max-steps=N     finish each drawing after N accepted steps
      --pace=SECONDS    draw so that one time unit of the orbit takes SECONDS
      --libration       mark the five libration points of the case's mass
                          ratio with grey crosses under the orbit
      --zvc             shade where the body cannot be at its initial Jacobi
                          constant, and draw the zero-velocity curves
      --close[=K]       before drawing a start on the x axis moving across it
                          (y0 = 0 and xdot0 = 0), correct its ydot0 so that
                          the orbit crosses y = 0 at right angles at its K-th
                          crossing (by default the case's own: the 4th for
                          case 2, else the 2nd), and draw it over one period
      --family=N        close the start, then draw N members of its family
                          (1 to 1000, the closed orbit first) in turn on one
                          picture, each over its own period
      --trace=FILE      write each orbit as CSV lines t,x,xdot,y,ydot with 17
                          significant digits, its initial state first, then
                          one line per accepted step, after a header line
                          ("-": standard output)
      --report=FILE     write a JSON line for each drawing as it ends: the
                          case, tolerance, accepted and rejected steps, final
                          time and state, its change from the initial state,
                          the Jacobi constant at the start and end and its
                          drift, how the drawing ended and its wall time,
                          and for a closed start its period, C, stability
                          and the correction ("-": standard output, not
                          with --trace -)

  -h, --help            display this help and exit
  -V, --version         output version information and exit

Each output is written as the shell's ">" writes it; a new or plain file
appears whole or not at all, and nothing hidden is left behind.

Exit status:
 0  after the answer N, Ctrl+Break or the end of the headless keys
 1  after a run-time fault, when an output cannot be written, or when no
    screen can be had
 2  for a bad command line
 3  otherwise, when a start asked to be closed was not, or its family ended
    short of the members asked for (one line each on standard error)

Example: trajek --headless --keys 'x1\n1D-8\n' --snap l1.png
)";
}

std::string version_text() {
    return "trajek " TRAJEK_VERSION
           "\n"
           "Copyright (c) 2026 the trajek developers\n"
           "License MIT: <https://opensource.org/licenses/MIT>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace app
