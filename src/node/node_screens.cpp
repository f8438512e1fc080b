// Under node the program has neither a window nor a terminal screen, so that the native main runs
// unchanged with its headless mode: this build's definition of the screens app asks for.

#include "app/screen_openers.hpp"

app::BackendOpeners app::screen_openers(const RunOptions& /*options*/,
                                        std::function<void()> /*keep_outputs*/,
                                        const records::DrawingProgress& /*progress*/) {
    auto none = [](std::string& why) -> std::unique_ptr<screen::Backend> {
        why = "this build has only the headless mode";
        return nullptr;
    };
    return {none, none};
}
