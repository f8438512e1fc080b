#include "screen/terminal/terminal_backend.hpp"

namespace screen::terminal {

std::unique_ptr<Backend> open_terminal_backend(std::string& why) {
    why = "the terminal backend is not built yet";
    return nullptr;
}

}  // namespace screen::terminal
