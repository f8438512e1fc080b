// The native program's screens: the SDL window and the terminal, each a module of the program.

#include "app/backend_modules.hpp"
#include "app/icon.hpp"
#include "app/screen_openers.hpp"
#include "backends/terminal/terminal_module.hpp"
#include "backends/window/window_module.hpp"

namespace app {

BackendOpeners screen_openers(const RunOptions& options) {
    // The terminal screen is drawn on standard output, so it cannot also carry the trace.
    const bool trace_on_stdout = options.trace_path == "-";
    auto open_terminal = [trace_on_stdout](std::string& why) -> std::unique_ptr<screen::Backend> {
        if (trace_on_stdout) {
            why = "standard output carries the trace (--trace -)";
            return nullptr;
        }
        const auto* module = load_backend_module<decltype(trajek_terminal_module)>(
            TRAJEK_TERMINAL_MODULE, screen::terminal::module_entry, why);
        return module != nullptr ? module->open(why) : nullptr;
    };
    auto open_window =
        [fullscreen = options.fullscreen](std::string& why) -> std::unique_ptr<screen::Backend> {
        const auto* module = load_backend_module<decltype(trajek_window_module)>(
            TRAJEK_WINDOW_MODULE, screen::window::module_entry, why);
        // Window managers scale the icon for title bars and task switchers; 64 pixels is sharp
        // in both.
        return module != nullptr ? module->open(why, {fullscreen, icon_image(64)}) : nullptr;
    };
    return {open_window, open_terminal};
}

}  // namespace app
