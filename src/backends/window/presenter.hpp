#pragma once
// The SDL window, renderer and streaming texture that show a Frame. The emulated 640 x 480 screen
// is scaled by whole factors with nearest sampling and letterboxed; text mode's 640 x 400 stands
// centred in it between black bars. The window is never smaller than the screen at 1x. It shows
// compose(frame) and nothing of its own.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/frame.hpp"
#include "screen/icon_image.hpp"
#include "screen/picture.hpp"

namespace backends::window {

using screen::Frame;
using screen::IconImage;
using screen::ShownPicture;

inline constexpr const char* kWindowTitle = "TRAJEK";

class Presenter {
  public:
    // Needs SDL's video subsystem. Returns nullptr with a one-line reason when no window can be
    // had. The window shows the icon where one is given.
    static std::unique_ptr<Presenter> create(std::string& why, const IconImage* icon = nullptr);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Shows the frame if it differs from what is shown; force shows it in any case (after an
    // expose, a resize or a lost texture).
    void present(const Frame& frame, bool force);

    void toggle_fullscreen();

    [[nodiscard]] SDL_Window* sdl_window() const { return window_; }

    // The point of the 640 x 480 screen under the window's point (x, y), its scaling and letterbox
    // undone: 0 to 640 across the screen, beyond it in the bars.
    void screen_point(int x, int y, float& col, float& row) const;

    // For tests: renders the frame as present() would, and reads the renderer's output back
    // before it is shown: the scaled 640 x 480 screen as 0xAARRGGBB pixels, row by row, its size
    // in width and height.
    std::vector<std::uint32_t> render_and_read_back(const Frame& frame, int& width, int& height);

  private:
    Presenter(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture);
    // Renders the picture, to be shown by the next SDL_RenderPresent.
    void render();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    ShownPicture picture_;
};

}  // namespace backends::window
