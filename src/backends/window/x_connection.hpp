#pragma once
// SDL's connection to the X server of the window, where it has one. Xlib's answer to a lost
// connection (the window's client killed by xkill, the server gone, the session ended) is two
// lines of its own on stderr and the end of the process with its status. Watched, the loss keeps
// what the program can keep, says so in one line of the program's own, and ends the process with
// status 1 there and then: the failing call is in SDL or in the GL driver, and returning into
// either, which goes on as if the server had answered, can crash it.

#include <SDL.h>

#include <string>

#include "backends/window/window_backend.hpp"

struct _XDisplay;

namespace backends::window {

class XConnectionWatch {
  public:
    // Watches the connection of the window's display; does nothing for a window of another video
    // driver (Wayland, the dummy driver).
    XConnectionWatch(SDL_Window* window, KeepOutputs keep);
    ~XConnectionWatch();
    XConnectionWatch(const XConnectionWatch&) = delete;
    XConnectionWatch& operator=(const XConnectionWatch&) = delete;

  private:
    static int on_io_error(_XDisplay* display);

    _XDisplay* display_ = nullptr;
    std::string name_;
    KeepOutputs keep_;
};

}  // namespace backends::window
