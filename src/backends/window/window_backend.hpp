#pragma once
// The SDL2 window backend. Nothing outside src/backends/window includes SDL: the rest of the
// program sees only the Backend interface.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "screen/backend.hpp"
#include "screen/icon_image.hpp"

namespace backends::window {

using screen::Backend;
using screen::IconImage;

// What to keep (the trace so far) when the connection to the display is lost: the process then
// ends at once, with one line on stderr and status 1, as nothing can be shown any more.
using KeepOutputs = std::function<void()>;

struct WindowSettings {
    bool fullscreen = false;        // at start; Alt+Enter toggles it
    std::optional<IconImage> icon;  // what the desktop shows for the window
    KeepOutputs keep_outputs;       // when the display is lost
};

// Opens the window; returns nullptr and a one-line reason in why when no display can be had.
std::unique_ptr<Backend> open_window_backend(std::string& why, const WindowSettings& settings = {});

}  // namespace backends::window
