// The window backend. The core calls refresh at every print and plot, millions of times a second
// during a drawing, so refresh only counts calls and looks at the clock every few hundred; once a
// display frame (16 ms) has passed it drains SDL's events into the input queue and shows the frame
// if it changed. That keeps the window responsive and a break prompt during long work while
// presenting at most once per display frame. A wait for a key or for a deadline blocks in
// SDL_WaitEventTimeout.

#include "screen/window/window_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <variant>

#include "screen/input_queue.hpp"
#include "screen/redraw_pacer.hpp"
#include "screen/window/key_events.hpp"
#include "screen/window/presenter.hpp"

namespace screen::window {
namespace {

constexpr std::chrono::milliseconds kDisplayFrame{16};
// After an expose, a resize or a fullscreen switch the frame is shown again on this many
// presents in a row: a GL drawable can take its new size only after the first swap, so a single
// present may land in a buffer of the old size.
constexpr int kPresentsAfterRedraw = 3;
// A bound on each blocking wait, so that a break is seen promptly even if SDL's wake-up is missed.
constexpr int kWaitSlice_ms = 50;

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

    std::optional<End> refresh(const Frame& frame) override {
        if (pacer_.due()) {
            drain_events();
            show(frame);
        }
        return input_.reached_end();
    }

    Input wait_input(const Frame& frame) override {
        drain_events();
        show(frame);
        while (input_.empty()) {
            wait_for_event(kWaitSlice_ms, frame);
        }
        pacer_.restart();
        return *input_.take();
    }

    std::optional<End> idle_until(const Frame& frame, Clock::time_point deadline) override {
        drain_events();
        show(frame);
        for (Clock::time_point now = Clock::now(); now < deadline && !input_.reached_end();
             now = Clock::now()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            wait_for_event(static_cast<int>(std::min<std::chrono::milliseconds::rep>(
                               left.count(), kWaitSlice_ms)),
                           frame);
        }
        pacer_.restart();
        return input_.reached_end();
    }

    void finish(const Frame& frame) override { show(frame); }

  private:
    // Blocks for at most timeout_ms until an event comes, then takes every event waiting.
    void wait_for_event(int timeout_ms, const Frame& frame) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) {
            handle(event);
            drain_events();
        }
        // Nothing draws while the program waits: only an expose or a resize needs a present.
        if (forced_presents_ > 0) {
            show(frame);
        }
    }

    void drain_events() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            handle(event);
        }
    }

    void handle(const SDL_Event& event) {
        const EventMeaning meaning = interpret(event);
        if (const auto* keys = std::get_if<std::vector<Key>>(&meaning)) {
            for (const Key key : *keys) {
                input_.push(key);
            }
        } else if (const End* end = std::get_if<End>(&meaning)) {
            // A break cuts off the keys typed ahead: the program ends at its next check point.
            input_.interrupt(*end);
        } else if (std::holds_alternative<ToggleFullscreen>(meaning)) {
            presenter_->toggle_fullscreen();
            forced_presents_ = kPresentsAfterRedraw;
        } else if (std::holds_alternative<Redraw>(meaning)) {
            forced_presents_ = kPresentsAfterRedraw;
        }
    }

    void show(const Frame& frame) {
        presenter_->present(frame, forced_presents_ > 0);
        if (forced_presents_ > 0) {
            --forced_presents_;
        }
    }

    std::unique_ptr<Presenter> presenter_;
    InputQueue input_;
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
