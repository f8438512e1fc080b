#pragma once
// The window's icon.

#include <SDL.h>

#include "screen/icon_image.hpp"

namespace screen::window {

// Sets the icon of window; a failure only leaves the window without it.
void set_window_icon(SDL_Window* window, const IconImage& icon);

}  // namespace screen::window
