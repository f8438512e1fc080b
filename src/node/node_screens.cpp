// Under node the program has neither a window nor a terminal screen, so that the native main runs
// unchanged with its headless mode.

#include "app/screen_openers.hpp"

namespace app {

BackendOpeners screen_openers(const RunOptions& /*options*/,
                              std::function<void()> /*keep_outputs*/) {
    auto none = [](std::string& why) -> std::unique_ptr<screen::Backend> {
        why = "this build has only the headless mode";
        return nullptr;
    };
    return {none, none};
}

}  // namespace app
