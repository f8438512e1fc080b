#pragma once
// The SDL2 window backend. Nothing outside src/backends/window includes SDL: the rest of the
// program sees only the Backend interface.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/backend.hpp"
#include "screen/icon_image.hpp"
#include "screen/key.hpp"

namespace backends::window {

using screen::Backend;
using screen::IconImage;

// What to keep (the trace so far) when the connection to the display is lost: the process then
// ends at once, with one line on stderr and status 1, as nothing can be shown any more.
using KeepOutputs = std::function<void()>;

// A gesture of the mouse (or Home) on the window's screen, in the screen's pixels (640 x 480,
// beyond them in the letterbox bars), handed over while the program waits with no key typed
// ahead: what it means is for the program to say.
struct Gesture {
    enum class Kind {
        Zoom,  // the wheel's turn about the point (col, row), pixel centres from 0
        Pan,   // a drag of the picture by (col, row) pixels
        Drop,  // a body dropped on the pixel (col, row), its velocity's arrow ending on the tip
        Whole  // back to the picture before the zooms and pans
    };
    Kind kind = Kind::Zoom;
    double col = 0, row = 0;
    int tip_col = 0, tip_row = 0;  // Drop
    double notches = 0;            // Zoom: up, away from the user, in
};

struct Gestures {
    // The keys a gesture types; none where it means nothing at this moment.
    std::function<std::vector<screen::Key>(const Gesture&)> keys;
    // Keys were typed on the keyboard.
    std::function<void()> typed;
};

struct WindowSettings {
    bool fullscreen = false;        // at start; Alt+Enter toggles it
    std::optional<IconImage> icon;  // what the desktop shows for the window
    KeepOutputs keep_outputs;       // when the display is lost
    Gestures gestures;              // none: the mouse does nothing
};

// Opens the window; returns nullptr and a one-line reason in why when no display can be had.
std::unique_ptr<Backend> open_window_backend(std::string& why, const WindowSettings& settings = {});

}  // namespace backends::window
