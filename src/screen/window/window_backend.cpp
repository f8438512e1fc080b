#include "screen/window/window_backend.hpp"

namespace screen::window {

std::unique_ptr<Backend> open_window_backend(std::string& why) {
    why = "the window is not built yet";
    return nullptr;
}

}  // namespace screen::window
