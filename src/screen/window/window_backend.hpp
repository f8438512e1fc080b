#pragma once
// The SDL2 window backend. The only place in the program that includes SDL.

#include <memory>
#include <string>

#include "screen/backend.hpp"

namespace screen::window {

// Opens the window; returns nullptr and a one-line reason in why when no display can be had.
std::unique_ptr<Backend> open_window_backend(std::string& why);

}  // namespace screen::window
