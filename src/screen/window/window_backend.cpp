// The window backend. The core calls refresh at every print, plot and key poll, millions of times
// a second during a drawing, so refresh only counts calls and looks at the clock every few hundred;
// once a display frame (16 ms) has passed it drains SDL's events into its own key queue and shows
// the frame if it changed. That keeps the window responsive and a break prompt during long work
// while presenting at most once per display frame. A wait for a key sleeps between polls.
// Ctrl+F5 saves the frame of that moment, between two check points, and a drawing goes on.

#include "screen/window/window_backend.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "screen/redraw_pacer.hpp"
#include "screen/screenshot.hpp"
#include "screen/window/key_events.hpp"
#include "screen/window/presenter.hpp"

namespace screen::window {
namespace {

constexpr std::chrono::milliseconds kDisplayFrame{16};
// After an expose, a resize or a fullscreen switch the frame is shown again on this many
// presents in a row: a GL drawable can take its new size only after the first swap, so a single
// present may land in a buffer of the old size.
constexpr int kPresentsAfterRedraw = 3;
// A bound on each wait for an event, after which the title and any presents due are seen to.
constexpr int kWaitSlice_ms = 50;
// The sleep between two looks at the event queue while waiting: short enough that no one notices,
// long enough to cost next to no CPU.
constexpr Uint32 kWaitPoll_ms = 10;
// How long the title tells where a screenshot went.
constexpr std::chrono::seconds kNoticeTime{2};

// Waits up to one slice for an event. Not SDL_WaitEventTimeout: on X11 it has SDL wake itself, over
// a second connection, for each event that arrives during the wait, and a wake-up still on its way
// when the window is destroyed ends the program with a BadWindow error and status 1.
bool wait_event(SDL_Event& event) {
    const Uint64 until = SDL_GetTicks64() + kWaitSlice_ms;
    while (SDL_PollEvent(&event) == 0) {
        if (SDL_GetTicks64() >= until) {
            return false;
        }
        SDL_Delay(kWaitPoll_ms);
    }
    return true;
}

class WindowBackend final : public Backend {
  public:
    explicit WindowBackend(std::unique_ptr<Presenter> presenter)
        : presenter_(std::move(presenter)) {}

    ~WindowBackend() override {
        presenter_.reset();
        SDL_Quit();
    }

    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    void refresh(const Frame& frame) override {
        if (!pacer_.due()) {
            return;
        }
        drain_events();
        serve_screenshot(frame);
        show(frame);
    }

    std::optional<Key> poll_key(const Frame&) override { return take_key(); }

    std::optional<Key> wait_key(const Frame& frame) override {
        drain_events();
        serve_screenshot(frame);
        show(frame);
        while (keys_.empty() && !break_) {
            SDL_Event event;
            if (wait_event(event)) {
                handle(event);
                drain_events();
            }
            serve_screenshot(frame);
            // Nothing draws while the program waits: only an expose or a resize needs a present.
            if (forced_presents_ > 0) {
                show(frame);
            }
        }
        pacer_.restart();
        return take_key();
    }

    [[nodiscard]] bool break_requested() const override { return break_; }

    void finish(const Frame& frame) override { show(frame); }

  private:
    void drain_events() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            handle(event);
        }
    }

    void handle(const SDL_Event& event) {
        EventMeaning meaning = interpret(event);
        switch (meaning.command) {
            case Command::None:
                break;
            case Command::Keys:
                keys_.insert(keys_.end(), meaning.keys.begin(), meaning.keys.end());
                break;
            case Command::Break:
                break_ = true;
                break;
            case Command::ToggleFullscreen:
                presenter_->toggle_fullscreen();
                forced_presents_ = kPresentsAfterRedraw;
                break;
            case Command::Screenshot:
                screenshot_wanted_ = true;
                break;
            case Command::Redraw:
                forced_presents_ = kPresentsAfterRedraw;
                break;
        }
    }

    // Saves the frame if a screenshot was asked for, telling where in the title for a while, and
    // puts the title back when that while is over.
    void serve_screenshot(const Frame& frame) {
        const auto now = std::chrono::steady_clock::now();
        if (screenshot_wanted_) {
            screenshot_wanted_ = false;
            std::string notice;
            try {
                notice = "saved " + save_screenshot(frame, std::getenv).string();
            } catch (const ScreenshotError& error) {
                notice = std::string("screenshot not saved: ") + error.what();
                std::fprintf(stderr, "trajek: %s\n", notice.c_str());
            }
            SDL_SetWindowTitle(presenter_->sdl_window(), notice.c_str());
            title_back_at_ = now + kNoticeTime;
        } else if (title_back_at_ && now >= *title_back_at_) {
            SDL_SetWindowTitle(presenter_->sdl_window(), kWindowTitle);
            title_back_at_.reset();
        }
    }

    void show(const Frame& frame) {
        presenter_->present(frame, forced_presents_ > 0);
        if (forced_presents_ > 0) {
            --forced_presents_;
        }
    }

    std::optional<Key> take_key() {
        if (break_ || keys_.empty()) {
            return std::nullopt;
        }
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }

    std::unique_ptr<Presenter> presenter_;
    std::deque<Key> keys_;  // typed but not yet read, in order
    bool break_ = false;
    bool screenshot_wanted_ = false;
    std::optional<std::chrono::steady_clock::time_point> title_back_at_;
    int forced_presents_ = kPresentsAfterRedraw;
    RedrawPacer<> pacer_{kDisplayFrame};
};

// Unless a driver is named, SDL is offered only the display servers the environment names: tried
// blindly, the Wayland library prints its own complaint, and SDL falls back to a driver that shows
// nothing. False when there is none to offer.
bool offer_display_servers() {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
        return true;
    }
    const bool x11 = SDL_getenv("DISPLAY") != nullptr;
    const bool wayland = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
    if (!x11 && !wayland) {
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
    return true;
}

}  // namespace

std::unique_ptr<Backend> open_window_backend(std::string& why) {
    if (!offer_display_servers()) {
        why = "no display available";
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display available (") + SDL_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<Presenter> presenter = Presenter::create(why);
    if (!presenter) {
        SDL_Quit();
        return nullptr;
    }
    SDL_StartTextInput();
    return std::make_unique<WindowBackend>(std::move(presenter));
}

}  // namespace screen::window
