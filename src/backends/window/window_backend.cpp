// The window backend: SDL's window and event queue under the screen core's pacing and waits
// (interactive_backend.hpp), which present at most once per display frame (16 ms) during a
// drawing and look at the event queue as often, so that the window stays responsive and a break
// prompt during long work. A wait for input sleeps between looks at the event queue. Ctrl+F5 saves
// the frame of that moment, between two check points, and a drawing goes on. A lost connection to
// the display ends the process where it is found (x_connection.hpp). The mouse's gestures
// (mouse_gestures.hpp) become keys that the program makes of them, typed as the keyboard's are.

#include "backends/window/window_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "backends/window/key_events.hpp"
#include "backends/window/mouse_gestures.hpp"
#include "backends/window/presenter.hpp"
#include "backends/window/x_connection.hpp"
#include "output/screenshot.hpp"
#include "screen/interactive_backend.hpp"
#include "screen/notice.hpp"
#include "screen/termination_signals.hpp"

namespace backends::window {

using screen::Clock;
using screen::End;
using screen::Frame;
using screen::InteractiveBackend;
using screen::kDisplayFrame;
using screen::Key;
using screen::Notice;
using screen::saved_notice;

namespace {

// After an expose, a resize or a fullscreen switch the frame is shown again on this many
// presents in a row: a GL drawable can take its new size only after the first swap, so a single
// present may land in a buffer of the old size.
constexpr int kPresentsAfterRedraw = 3;
// A bound on each wait for an event, after which the title, any presents due and the signals are
// seen to.
constexpr std::chrono::milliseconds kWaitSlice{50};
// The sleep between two looks at the event queue while waiting: short enough that no one notices,
// long enough to cost next to no CPU.
constexpr Uint32 kWaitPoll_ms = 10;
// The title while a drawing is paused.
constexpr const char* kPausedTitle = "TRAJEK - paused";

// Waits up to the timeout (none: for as long as it takes) for an event. Not SDL_WaitEventTimeout:
// on X11 it has SDL wake itself, over a second connection, for each event that arrives during the
// wait, and a wake-up still on its way when the window is destroyed ends the program with a
// BadWindow error and status 1.
bool wait_event(SDL_Event& event, std::optional<std::chrono::milliseconds> timeout) {
    const Uint64 start = SDL_GetTicks64();
    while (SDL_PollEvent(&event) == 0) {
        if (timeout && SDL_GetTicks64() - start >= static_cast<Uint64>(timeout->count())) {
            return false;
        }
        SDL_Delay(kWaitPoll_ms);
    }
    return true;
}

class WindowBackend final : public InteractiveBackend {
  public:
    WindowBackend(std::unique_ptr<Presenter> presenter, KeepOutputs keep, Gestures gestures)
        : InteractiveBackend({kDisplayFrame, kWaitSlice}),
          presenter_(std::move(presenter)),
          gestures_(std::move(gestures)),
          connection_(
              std::make_unique<XConnectionWatch>(presenter_->sdl_window(), std::move(keep))) {
        screen::termination_signals::watch();
    }

    ~WindowBackend() override {
        presenter_.reset();
        // SDL_Quit closes the display, and a failure there is no longer the program's to report.
        connection_.reset();
        SDL_Quit();
        screen::termination_signals::restore();
    }

    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    void finish(const Frame& frame) override { present(frame); }

  private:
    void present(const Frame& frame) override {
        presenter_->present(frame, forced_presents_ > 0);
        if (forced_presents_ > 0) {
            --forced_presents_;
        }
    }

    // Blocks until an event comes or the timeout has passed, then takes every event waiting.
    void poll(const Frame& frame, std::optional<std::chrono::milliseconds> timeout) override {
        SDL_Event event;
        // A wait ends no later than the title's notice, which then comes back on time with
        // nothing happening.
        timeout = notice_.cut(timeout, Clock::now());
        if (timeout != std::chrono::milliseconds{0} && wait_event(event, timeout)) {
            handle(event);
        }
        while (SDL_PollEvent(&event) != 0) {
            handle(event);
        }
        offer(mouse_.rested(Clock::now()));
        serve_screenshot(frame);
        // Nothing draws while the program waits: only an expose or a resize needs a present.
        if (forced_presents_ > 0) {
            present(frame);
        }
    }

    void handle(const SDL_Event& event) {
        const EventMeaning meaning = interpret(event);
        if (const auto* keys = std::get_if<std::vector<Key>>(&meaning)) {
            for (const Key key : *keys) {
                queue().push(key);
            }
            if (gestures_.typed) {
                gestures_.typed();
            }
        } else if (const auto* press = std::get_if<ButtonDown>(&meaning)) {
            mouse_.down(*press);
        } else if (const auto* release = std::get_if<ButtonUp>(&meaning)) {
            offer(mouse_.up(*release));
        } else if (const auto* turn = std::get_if<WheelTurn>(&meaning)) {
            // Where the pointer is now: SDL gives a turn's place in the window's own pixels.
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            float col = 0;
            float row = 0;
            presenter_->screen_point(x, y, col, row);
            mouse_.turn(*turn, col, row, Clock::now());
        } else if (std::holds_alternative<Whole>(meaning)) {
            offer(Gesture{.kind = Gesture::Kind::Whole});
        } else if (const End* end = std::get_if<End>(&meaning)) {
            // A break cuts off the keys typed ahead: the program ends at its next check point.
            queue().interrupt(*end);
        } else if (std::holds_alternative<ToggleFullscreen>(meaning)) {
            presenter_->toggle_fullscreen();
            forced_presents_ = kPresentsAfterRedraw;
        } else if (std::holds_alternative<Screenshot>(meaning)) {
            screenshot_wanted_ = true;
        } else if (std::holds_alternative<TogglePause>(meaning)) {
            toggle_pause();
        } else if (std::holds_alternative<Redraw>(meaning)) {
            forced_presents_ = kPresentsAfterRedraw;
        }
    }

    // Types a gesture's keys, if it has any now: only while nothing typed ahead waits, so that
    // they follow the picture the gesture was made on.
    void offer(const std::optional<Gesture>& gesture) {
        if (!gesture || !gestures_.keys || !queue().empty()) {
            return;
        }
        for (const Key key : gestures_.keys(*gesture)) {
            queue().push(key);
        }
    }

    // Saves the frame if a screenshot was asked for, telling where in the title for a while, and
    // puts the title back when that while is over.
    void serve_screenshot(const Frame& frame) {
        const auto now = Clock::now();
        if (screenshot_wanted_) {
            screenshot_wanted_ = false;
            std::string notice;
            try {
                notice = saved_notice(output::save_screenshot(frame, std::getenv).string());
            } catch (const output::ScreenshotError& error) {
                notice = std::string("screenshot not saved: ") + error.what();
                std::fprintf(stderr, "trajek: %s\n", notice.c_str());
            }
            notice_.show(std::move(notice), now);
            SDL_SetWindowTitle(presenter_->sdl_window(), notice_.text().c_str());
        } else if (notice_.expire(now)) {
            show_title();
        }
    }

    void pause_changed(bool) override {
        if (notice_.text().empty()) {
            show_title();
        }
    }

    void show_title() {
        SDL_SetWindowTitle(presenter_->sdl_window(), paused() ? kPausedTitle : kWindowTitle);
    }

    std::unique_ptr<Presenter> presenter_;
    Gestures gestures_;
    MouseGestures mouse_;
    std::unique_ptr<XConnectionWatch> connection_;
    bool screenshot_wanted_ = false;
    Notice notice_;  // in the title in place of its name
    int forced_presents_ = kPresentsAfterRedraw;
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

std::unique_ptr<Backend> open_window_backend(std::string& why, const WindowSettings& settings) {
    if (!offer_display_servers()) {
        why = "no display available";
        return nullptr;
    }
    // SDL would turn SIGINT and SIGTERM into a close of the window, which is the user's answer;
    // a signal sent from outside is noted instead, so that the program can die of it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    screen::termination_signals::save();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display available (") + SDL_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<Presenter> presenter =
        Presenter::create(why, settings.icon ? &*settings.icon : nullptr);
    if (!presenter) {
        SDL_Quit();
        return nullptr;
    }
    if (settings.fullscreen) {
        presenter->toggle_fullscreen();
    }
    SDL_StartTextInput();
    return std::make_unique<WindowBackend>(std::move(presenter), settings.keep_outputs,
                                           settings.gestures);
}

}  // namespace backends::window
