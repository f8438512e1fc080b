// Xlib calls its I/O error handler, process-wide, and then the display's exit handler, which by
// default ends the process. Here the handler stays silent for the watched display and the exit
// handler only notes the loss and returns; Xlib then marks the display dead and returns from the
// failing call, and from every later one, at once. SDL keeps one more connection of its own to the
// same server, which is not watched: a failure on it goes to Xlib's handlers as before.

#include "backends/window/x_connection.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace screen::window {
namespace {

Display* watched = nullptr;
XIOErrorHandler unwatched_handler = nullptr;

int on_io_error(Display* display) {
    if (display == watched) {
        return 0;
    }
    return unwatched_handler(display);
}

}  // namespace

XConnectionWatch::XConnectionWatch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    display_ = info.info.x11.display;
    name_ = DisplayString(display_);
    watched = display_;
    unwatched_handler = XSetIOErrorHandler(on_io_error);
    XSetIOErrorExitHandler(display_, note_lost, this);
}

XConnectionWatch::~XConnectionWatch() {
    if (display_ == nullptr) {
        return;
    }
    // SDL closes the display later; a failure then must find neither this watch nor its handler.
    XSetIOErrorExitHandler(display_, nullptr, nullptr);
    XSetIOErrorHandler(unwatched_handler);
    watched = nullptr;
}

void XConnectionWatch::note_lost(Display* /*display*/, void* watch) {
    static_cast<XConnectionWatch*>(watch)->lost_ = true;
}

void XConnectionWatch::check() const {
    if (lost_) {
        throw DisplayLost("lost the connection to the display " + name_);
    }
}

}  // namespace screen::window
