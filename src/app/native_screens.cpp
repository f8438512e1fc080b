// The native program's screens: the SDL window and the terminal, each a module of the program.

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/backend_modules.hpp"
#include "app/built_modules.hpp"
#include "app/icon.hpp"
#include "app/screen_openers.hpp"
#include "backends/headless/key_script.hpp"
#include "backends/terminal/terminal_module.hpp"
#include "backends/window/window_module.hpp"
#include "explore/gesture_keys.hpp"
#include "output/printable.hpp"

namespace app {

namespace {

// The terminal the screen would be drawn on: standard input's or output's, or the controlling one.
bool on_the_terminal(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) {
        return false;
    }
    if (status.st_rdev == makedev(5, 0)) {  // /dev/tty
        return true;
    }
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO}) {
        struct stat terminal {};
        if (::isatty(descriptor) != 0 && ::fstat(descriptor, &terminal) == 0 &&
            terminal.st_rdev == status.st_rdev) {
            return true;
        }
    }
    return false;
}

// The window's gestures as the explorer's keys, typed as the page's are.
backends::window::Gestures window_gestures(const records::DrawingProgress& progress) {
    using Kind = backends::window::Gesture::Kind;
    auto explorer = std::make_shared<explore::Explorer>(progress);
    auto keys = [explorer](const backends::window::Gesture& g) {
        std::string script;
        bool typed = false;
        switch (g.kind) {
            case Kind::Zoom:
                typed =
                    explorer->zoom(g.col, g.row, std::pow(explore::kWheelStep, g.notches), script);
                break;
            case Kind::Pan:
                typed = explorer->pan(g.col, g.row, script);
                break;
            case Kind::Drop:
                typed = explorer->drop(static_cast<int>(g.col), static_cast<int>(g.row), g.tip_col,
                                       g.tip_row, script);
                break;
            case Kind::Whole:
                typed = explorer->whole(script);
                break;
        }
        std::vector<screen::Key> keys;
        if (typed) {
            // The explorer writes only keys, never a break.
            for (const screen::Input& entry : backends::headless::parse_key_script(script)) {
                if (const auto* key = std::get_if<screen::Key>(&entry)) {
                    keys.push_back(*key);
                }
            }
        }
        return keys;
    };
    return {.keys = keys, .typed = [explorer] { explorer->typed(); }};
}

}  // namespace

BackendOpeners screen_openers(const RunOptions& options, std::function<void()> keep_outputs,
                              const records::DrawingProgress& progress) {
    // The terminal screen is drawn on standard output, so it cannot also carry the trace or the
    // report.
    auto open_terminal = [trace = options.trace_path, report = options.report_path](
                             std::string& why) -> std::unique_ptr<screen::Backend> {
        const std::array<std::pair<std::string_view, const std::optional<std::string>*>, 2> outputs{
            {{"trace", &trace}, {"report", &report}}};
        for (const auto& [name, path] : outputs) {
            const std::string option = "--" + std::string(name);
            if (*path == "-") {
                why = "standard output carries the " + std::string(name) + " (" + option + " -)";
                return nullptr;
            }
            if (*path && on_the_terminal(**path)) {
                why = "the terminal would carry the " + std::string(name) + " (" + option + " " +
                      output::printable(**path) + ")";
                return nullptr;
            }
        }
        const auto* module =
            load_backend_module<decltype(trajek_terminal_module)>(built_modules::terminal, why);
        return module != nullptr ? module->open(why) : nullptr;
    };
    auto open_window = [fullscreen = options.fullscreen, keep = std::move(keep_outputs),
                        &progress](std::string& why) -> std::unique_ptr<screen::Backend> {
        const auto* module =
            load_backend_module<decltype(trajek_window_module)>(built_modules::window, why);
        // Window managers scale the icon for title bars and task switchers; 64 pixels is sharp
        // in both.
        return module != nullptr ? module->open(why, {fullscreen, icon_image(64), keep,
                                                      window_gestures(progress)})
                                 : nullptr;
    };
    return {open_window, open_terminal};
}

}  // namespace app
