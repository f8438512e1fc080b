// The native program's screens: the SDL window and the terminal.

#include "app/icon.hpp"
#include "app/screen_openers.hpp"
#include "backends/terminal/terminal_backend.hpp"
#include "backends/window/window_backend.hpp"

namespace app {

BackendOpeners screen_openers(const RunOptions& options, std::function<void()> keep_outputs) {
    // The terminal screen is drawn on standard output, so it cannot also carry the trace.
    const bool trace_on_stdout = options.trace_path == "-";
    auto open_terminal = [trace_on_stdout](std::string& why) -> std::unique_ptr<screen::Backend> {
        if (trace_on_stdout) {
            why = "standard output carries the trace (--trace -)";
            return nullptr;
        }
        return screen::terminal::open_terminal_backend(why);
    };
    auto open_window = [fullscreen = options.fullscreen,
                        keep = std::move(keep_outputs)](std::string& why) {
        // Window managers scale the icon for title bars and task switchers; 64 pixels is sharp
        // in both.
        return screen::window::open_window_backend(why, {fullscreen, icon_image(64), keep});
    };
    return {open_window, open_terminal};
}

}  // namespace app
