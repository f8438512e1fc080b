// No vsync: a vsync present blocks for a display frame, and the caller already limits presents to
// one per display frame by the clock. The software renderer is the fallback where no accelerated
// one can be created.

#include "backends/window/presenter.hpp"
#include "backends/window/window_icon.hpp"

namespace backends::window {

using screen::kGraphicsHeight_px;
using screen::kRgbaBytes;
using screen::kWidth_px;

namespace {

std::string failure(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// The flags the window needs for the renderer SDL will pick first. A GL renderer given a window
// made without SDL_WINDOW_OPENGL destroys it and makes a new one, so the window must be made GL
// from the start, or a window manager and the user see two windows come and go.
Uint32 renderer_window_flags() {
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_RendererInfo info;
    if ((wanted == nullptr || *wanted == '\0') && SDL_GetRenderDriverInfo(0, &info) == 0) {
        wanted = info.name;
    }
    return wanted != nullptr && SDL_strncasecmp(wanted, "opengl", 6) == 0 ? SDL_WINDOW_OPENGL : 0;
}

SDL_Window* create_hidden_window() {
    constexpr Uint32 kFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const Uint32 gl = renderer_window_flags();
    SDL_Window* window =
        SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth_px,
                         kGraphicsHeight_px, kFlags | gl);
    if (window == nullptr && gl != 0) {
        // No GL on this display: the software renderer needs no GL window.
        window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kWidth_px, kGraphicsHeight_px, kFlags);
    }
    if (window != nullptr) {
        // Smaller, whole-factor scaling has no factor left and would crop the screen to its centre.
        SDL_SetWindowMinimumSize(window, kWidth_px, kGraphicsHeight_px);
    }
    return window;
}

}  // namespace

std::unique_ptr<Presenter> Presenter::create(std::string& why, const IconImage* icon) {
    SDL_Window* window = create_hidden_window();
    if (window == nullptr) {
        why = failure("cannot create the window");
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        why = failure("cannot create a renderer for the window");
        SDL_DestroyWindow(window);
        return nullptr;
    }
    if (icon != nullptr) {
        set_window_icon(window, *icon);
    }
    SDL_RenderSetLogicalSize(renderer, kWidth_px, kGraphicsHeight_px);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, kWidth_px,
                          kGraphicsHeight_px);
    if (texture == nullptr) {
        why = failure("cannot create the screen texture");
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    // Shown only now that the renderer can no longer replace it.
    SDL_ShowWindow(window);
    return std::unique_ptr<Presenter>(new Presenter(window, renderer, texture));
}

Presenter::Presenter(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture)
    : window_(window), renderer_(renderer), texture_(texture) {}

Presenter::~Presenter() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void Presenter::render() {
    SDL_UpdateTexture(texture_, nullptr, picture_.rgba().data(), kWidth_px * kRgbaBytes);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

void Presenter::present(const Frame& frame, bool force) {
    if (!picture_.update(frame) && !force) {
        return;
    }
    render();
    SDL_RenderPresent(renderer_);
}

void Presenter::toggle_fullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Presenter::screen_point(int x, int y, float& col, float& row) const {
    SDL_RenderWindowToLogical(renderer_, x, y, &col, &row);
}

std::vector<std::uint32_t> Presenter::render_and_read_back(const Frame& frame, int& width,
                                                           int& height) {
    picture_.update(frame);
    render();
    // The read covers the viewport, the scaled screen without the letterbox bars.
    float scale_x = 1;
    float scale_y = 1;
    SDL_RenderGetScale(renderer_, &scale_x, &scale_y);
    width = static_cast<int>(static_cast<float>(kWidth_px) * scale_x);
    height = static_cast<int>(static_cast<float>(kGraphicsHeight_px) * scale_y);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    return pixels;
}

}  // namespace backends::window
