#pragma once
// The window's icon.

#include <SDL.h>

#include "screen/icon_image.hpp"

namespace screen::window {

// Sets the icon of window; a failure only leaves the window without it. Called once the renderer
// exists: SDL may replace the X window while it creates an OpenGL renderer, and drawing the icon
// (milliseconds) before that would keep the short-lived first window on show for that long.
void set_window_icon(SDL_Window* window, const IconImage& icon);

}  // namespace screen::window
