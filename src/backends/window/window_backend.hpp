#pragma once
// The SDL2 window backend. Nothing outside src/screen/window includes SDL: the rest of the program
// sees only the Backend interface.

#include <memory>
#include <optional>
#include <string>

#include "screen/backend.hpp"
#include "screen/icon_image.hpp"

namespace screen::window {

struct WindowSettings {
    bool fullscreen = false;        // at start; Alt+Enter toggles it
    std::optional<IconImage> icon;  // what the desktop shows for the window
};

// Opens the window; returns nullptr and a one-line reason in why when no display can be had.
std::unique_ptr<Backend> open_window_backend(std::string& why, const WindowSettings& settings = {});

}  // namespace screen::window
