#include "screen/window/window_icon.hpp"

#include "dialogue/icon.hpp"

namespace screen::window {

namespace {

// Window managers scale the icon for title bars and task switchers; 64 pixels is sharp in both.
constexpr int kIconSize_px = 64;

}  // namespace

void set_window_icon(SDL_Window* window) {
    dialogue::IconImage image = dialogue::icon_image(kIconSize_px);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.size_px, image.size_px, 32,
                                           image.size_px * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace screen::window
