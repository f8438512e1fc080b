/*
 * Turns button and wheel events into gestures through two independent pieces of state, the last
 * press and the wheel's running turn. A release is measured against the stored press and answered
 * at once. Wheel turns only add up, so the caller has to keep asking rested, which hands the sum
 * over once and clears it.
 */
#include "backends/window/mouse_gestures.hpp"

#include <cstdlib>

namespace backends::window {

void MouseGestures::down(const ButtonDown& press) {
    press_ = press;
}

std::optional<Gesture> MouseGestures::up(const ButtonUp& release) {
    // A release of another button leaves the press stored: after left down, right down, left up,
    // the right button's release still ends its gesture.
    if (!press_ || press_->button != release.button) {
        return std::nullopt;
    }
    const ButtonDown press = *press_;
    press_.reset();
    const int cols = release.col - press.col;
    const int rows = release.row - press.row;
    // Either axis alone is enough: 10 across and 0 down is a drag, 9 and 9 a click.
    const bool dragged = std::abs(cols) >= kDragSlop_px || std::abs(rows) >= kDragSlop_px;
    switch (press.button) {
        case Button::Left:
            if (!dragged) {
                return std::nullopt;
            }
            return Gesture{.kind = Gesture::Kind::Pan,
                           .col = static_cast<double>(cols),
                           .row = static_cast<double>(rows)};
        case Button::Right:
            return Gesture{.kind = Gesture::Kind::Drop,
                           .col = static_cast<double>(press.col),
                           .row = static_cast<double>(press.row),
                           .tip_col = dragged ? release.col : press.col,
                           .tip_row = dragged ? release.row : press.row};
        case Button::Middle:
            return Gesture{.kind = Gesture::Kind::Whole};
    }
    return std::nullopt;
}

void MouseGestures::turn(const WheelTurn& turn, float col, float row,
                         screen::Clock::time_point now) {
    if (!wheel_) {
        wheel_ = Turning{};
    }
    wheel_->notches += turn.notches;
    // Pixel 0 spans 0 to 1, so its middle, 0.5, becomes 0. The latest turn's point replaces
    // earlier ones.
    wheel_->col = static_cast<double>(col) - 0.5;
    wheel_->row = static_cast<double>(row) - 0.5;
    wheel_->last = now;
}

std::optional<Gesture> MouseGestures::rested(screen::Clock::time_point now) {
    if (!wheel_ || now - wheel_->last < kWheelRest) {
        return std::nullopt;
    }
    const Turning turned = *wheel_;
    wheel_.reset();
    return Gesture{.kind = Gesture::Kind::Zoom,
                   .col = turned.col,
                   .row = turned.row,
                   .notches = turned.notches};
}

}  // namespace backends::window
