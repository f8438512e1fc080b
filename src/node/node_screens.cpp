// Under node the program has neither a window nor a terminal screen, so that the native main runs
// unchanged with its headless mode.

#include <utility>

#include "app/screen_openers.hpp"

namespace node {

app::BackendOpeners screen_openers(const app::RunOptions& /*options*/,
                                   std::function<void()> /*keep_outputs*/) {
    auto none = [](std::string& why) -> std::unique_ptr<screen::Backend> {
        why = "this build has only the headless mode";
        return nullptr;
    };
    return {none, none};
}

}  // namespace node

// The main asks app for the screens its build can open; this build's are node's.
app::BackendOpeners app::screen_openers(const RunOptions& options,
                                        std::function<void()> keep_outputs) {
    return node::screen_openers(options, std::move(keep_outputs));
}
