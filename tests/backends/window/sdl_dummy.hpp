#pragma once
// The window tests run on SDL's dummy video driver, named explicitly: no display needed, the
// software renderer, and SDL_RenderReadPixels works.

#include <cstdlib>

namespace backends::window::testing {

inline void use_dummy_video_driver() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace backends::window::testing
