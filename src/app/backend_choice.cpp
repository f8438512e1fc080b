/*
 * Turns the requested kind into an open screen: headless is built directly, anything else goes
 * through kBackends and the injected openers, and message is written only when nullptr is
 * returned.
 */
#include "app/backend_choice.hpp"

#include <utility>

#include "backends/headless/headless_backend.hpp"

namespace app {

const BackendOpener& BackendOpeners::of(BackendKind kind) const {
    // Every kind but Window gets the terminal opener, so callers must filter out other kinds
    // first.
    return kind == BackendKind::Window ? window : terminal;
}

std::unique_ptr<screen::Backend> choose_backend(RunOptions& options, const BackendOpeners& openers,
                                                std::string& message) {
    if (options.backend == BackendKind::Headless) {
        // The keys are moved out, so options.keys must not be relied on afterwards.
        return std::make_unique<backends::headless::HeadlessBackend>(std::move(options.keys),
                                                                     options.snapshot);
    }
    const bool automatic = options.backend == BackendKind::Automatic;
    std::string reasons;
    for (const BackendEntry& entry : kBackends) {
        if (entry.cannot.empty() || (!automatic && entry.kind != options.backend)) {
            continue;
        }
        std::string why;
        if (auto backend = openers.of(entry.kind)(why)) {
            return backend;
        }
        // A forced kind fails here with its own reason instead of falling through to another
        // screen.
        if (!automatic) {
            message = "trajek: " + std::string(entry.cannot) + ": " + why;
            return nullptr;
        }
        // Two failures accumulate as "A (x) and B (y)".
        reasons += (reasons.empty() ? "" : " and ") + std::string(entry.none) + " (" + why + ")";
    }
    message = "trajek: " + reasons + "; for the headless mode use trajek --headless --keys TEXT";
    return nullptr;
}

}  // namespace app
