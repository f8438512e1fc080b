#pragma once
// The SDL2 window backend. Nothing outside src/screen/window includes SDL: the rest of the program
// sees only the Backend interface.

#include <memory>
#include <string>

#include "screen/backend.hpp"

namespace screen::window {

// Opens the window, fullscreen if asked; returns nullptr and a one-line reason in why when no
// display can be had.
std::unique_ptr<Backend> open_window_backend(std::string& why, bool fullscreen = false);

}  // namespace screen::window
