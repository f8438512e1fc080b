#pragma once
// The window's icon: the same orbit picture that the desktop shows for the program.

#include <SDL.h>

namespace screen::window {

// Sets the icon of window; a failure only leaves the window without it. Called once the renderer
// exists: SDL may replace the X window while it creates an OpenGL renderer, and drawing the icon
// (milliseconds) before that would keep the short-lived first window on show for that long.
void set_window_icon(SDL_Window* window);

}  // namespace screen::window
