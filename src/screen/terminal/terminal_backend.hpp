#pragma once
// The terminal backend (ncurses, with chafa for the graphics screen).

#include <memory>
#include <string>

#include "screen/backend.hpp"

namespace screen::terminal {

// Takes over the terminal; returns nullptr and a one-line reason in why when standard input and
// output are not a usable terminal.
std::unique_ptr<Backend> open_terminal_backend(std::string& why);

}  // namespace screen::terminal
