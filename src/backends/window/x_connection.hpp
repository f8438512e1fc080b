#pragma once
// SDL's connection to the X server of the window, where it has one. Xlib's answer to a lost
// connection (the window's client killed by xkill, the server gone, the session ended) is two
// lines of its own on stderr and the end of the process; watched, a lost connection is only
// noted, every X call on it returns at once, and the program can end in its own way.

#include <SDL.h>

#include <stdexcept>
#include <string>

struct _XDisplay;

namespace screen::window {

struct DisplayLost : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class XConnectionWatch {
  public:
    // Watches the connection of the window's display; does nothing for a window of another video
    // driver (Wayland, the dummy driver).
    explicit XConnectionWatch(SDL_Window* window);
    ~XConnectionWatch();
    XConnectionWatch(const XConnectionWatch&) = delete;
    XConnectionWatch& operator=(const XConnectionWatch&) = delete;

    [[nodiscard]] bool lost() const { return lost_; }
    // Throws DisplayLost, naming the display, once the connection is lost.
    void check() const;

  private:
    static void note_lost(_XDisplay* display, void* watch);

    _XDisplay* display_ = nullptr;
    std::string name_;
    bool lost_ = false;
};

}  // namespace screen::window
