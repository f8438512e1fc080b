/*
 * Turns the parsed options into one open screen, or a message for the user: a forced kind gets a
 * single attempt with no fallback, and only the automatic choice tries a second opener.
 */
#include "app/backend_choice.hpp"

#include <utility>

#include "backends/headless/headless_backend.hpp"

namespace app {

std::unique_ptr<screen::Backend> choose_backend(RunOptions& options, const BackendOpeners& openers,
                                                std::string& message) {
    std::string why;
    switch (options.backend) {
        case BackendKind::Headless:
            // Moves the keys out of the caller's options, so they must not be read from there
            // after this call.
            return std::make_unique<screen::HeadlessBackend>(std::move(options.keys),
                                                             options.snapshot);
        case BackendKind::Window:
            if (auto backend = openers.window(why)) {
                return backend;
            }
            message = "trajek: cannot open the window: " + why;
            return nullptr;
        case BackendKind::Terminal:
            if (auto backend = openers.terminal(why)) {
                return backend;
            }
            message = "trajek: cannot run in the terminal: " + why;
            return nullptr;
        // Leaves the switch for the two attempts below; every other case returns.
        case BackendKind::Automatic:
            break;
    }
    if (auto backend = openers.window(why)) {
        return backend;
    }
    // A separate string, so that the window's reason in why survives for the message naming both
    // failures.
    std::string terminal_why;
    if (auto backend = openers.terminal(terminal_why)) {
        return backend;
    }
    message = "trajek: no display (" + why + ") and no terminal (" + terminal_why +
              "); for the headless mode use trajek --headless --keys TEXT";
    return nullptr;
}

}  // namespace app
