// Under node the program has neither a window nor a terminal screen: these openers take the place
// of the SDL and ncurses backends, so that the native main runs unchanged with its headless mode.

#include "screen/terminal/terminal_backend.hpp"
#include "screen/window/window_backend.hpp"

namespace screen {
namespace {

constexpr const char* kOnlyHeadless = "this build has only the headless mode";

}  // namespace

std::unique_ptr<Backend> window::open_window_backend(std::string& why,
                                                     const window::WindowSettings&) {
    why = kOnlyHeadless;
    return nullptr;
}

std::unique_ptr<Backend> terminal::open_terminal_backend(std::string& why) {
    why = kOnlyHeadless;
    return nullptr;
}

}  // namespace screen
