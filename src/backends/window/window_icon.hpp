#pragma once
// The window's icon.

#include <SDL.h>

#include "screen/icon_image.hpp"

namespace backends::window {

using screen::IconImage;

// Sets the icon of window; a failure only leaves the window without it.
void set_window_icon(SDL_Window* window, const IconImage& icon);

}  // namespace backends::window
