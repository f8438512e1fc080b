// Xlib calls its I/O error handler, process-wide, when a connection fails. SDL keeps one more
// connection of its own to the same server, which is not watched: a failure on it goes to the
// handler that was there before.

#include "backends/window/x_connection.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace backends::window {
namespace {

const XConnectionWatch* active = nullptr;
XIOErrorHandler unwatched_handler = nullptr;

}  // namespace

XConnectionWatch::XConnectionWatch(SDL_Window* window, KeepOutputs keep) : keep_(std::move(keep)) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    display_ = info.info.x11.display;
    name_ = DisplayString(display_);
    active = this;
    unwatched_handler = XSetIOErrorHandler(on_io_error);
}

XConnectionWatch::~XConnectionWatch() {
    if (display_ != nullptr) {
        XSetIOErrorHandler(unwatched_handler);
        active = nullptr;
    }
}

int XConnectionWatch::on_io_error(Display* display) {
    if (active == nullptr || display != active->display_) {
        return unwatched_handler(display);
    }
    if (active->keep_) {
        active->keep_();
    }
    std::fprintf(stderr, "trajek: lost the connection to the display %s\n", active->name_.c_str());
    // Neither atexit handlers nor destructors: they would call into SDL on the dead connection.
    ::_exit(1);
}

}  // namespace backends::window
