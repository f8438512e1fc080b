#include "backends/window/window_icon.hpp"

namespace backends::window {

void set_window_icon(SDL_Window* window, const IconImage& icon) {
    // SDL copies the pixels; the surface only borrows them, and never writes to them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon.rgba.data()), icon.size_px, icon.size_px, 32,
        icon.size_px * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace backends::window
