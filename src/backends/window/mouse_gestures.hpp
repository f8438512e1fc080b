#pragma once
// The mouse's gestures on the window's screen, made of its buttons and wheel: a left drag pans, a
// right press drops a body where it is and its drag gives the velocity, a middle click goes back
// to the whole picture, and the wheel's turns zoom about the pointer once it has rested for a
// moment, so that a quick turn of several notches is one zoom and one drawing. A left click
// without a drag is nothing: clicking into the window to give it the focus must not go on. Kept
// apart from SDL's window so that it can be checked on hand-made events.

#include <chrono>
#include <optional>

#include "backends/window/key_events.hpp"
#include "backends/window/window_backend.hpp"
#include "screen/backend.hpp"

namespace backends::window {

// A press that moves less than this, in screen pixels either way, is a click, not a drag.
constexpr int kDragSlop_px = 10;
// The wheel has rested once it has not turned for this long.
constexpr std::chrono::milliseconds kWheelRest{250};

class MouseGestures {
  public:
    void down(const ButtonDown& press);
    // The gesture the release ends, if any: only the button pressed last ends one.
    std::optional<Gesture> up(const ButtonUp& release);
    // A turn with the pointer at the screen's point (col, row), 0 to 640 across.
    void turn(const WheelTurn& turn, float col, float row, screen::Clock::time_point now);
    // The zoom of the wheel's turns once it has rested, and nothing until then.
    std::optional<Gesture> rested(screen::Clock::time_point now);

  private:
    std::optional<ButtonDown> press_;
    struct Turning {
        double notches = 0;
        double col = 0, row = 0;  // pixel centres
        screen::Clock::time_point last{};
    };
    std::optional<Turning> wheel_;
};

}  // namespace backends::window
