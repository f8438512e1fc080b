#pragma once
// The window's icon: the same orbit picture that the desktop shows for the program.

#include <SDL.h>

namespace screen::window {

// Sets the icon of window; a failure only leaves the window without it.
void set_window_icon(SDL_Window* window);

}  // namespace screen::window
