#pragma once
// What one SDL event means to the program: keys for its queue, the end of its input (a break),
// or something for the window itself: a fullscreen toggle, a screenshot, a pause of the drawing,
// a request to show the frame again, or a part of a mouse gesture. Kept apart from the window so
// that it can be checked on hand-made events.

#include <SDL.h>

#include <variant>
#include <vector>

#include "screen/input.hpp"

namespace backends::window {

using screen::End;
using screen::Key;

struct Ignored {  // nothing the program has a use for
    friend bool operator==(const Ignored&, const Ignored&) = default;
};
struct ToggleFullscreen {
    friend bool operator==(const ToggleFullscreen&, const ToggleFullscreen&) = default;
};
struct Screenshot {
    friend bool operator==(const Screenshot&, const Screenshot&) = default;
};
// Pause, or Ctrl+S where a keyboard has no Pause key: neither types a character, so no answer
// typed ahead during a drawing can be taken for it.
struct TogglePause {
    friend bool operator==(const TogglePause&, const TogglePause&) = default;
};
struct Redraw {
    friend bool operator==(const Redraw&, const Redraw&) = default;
};

// A mouse button pressed or released at the screen's pixel (col, row), as SDL maps the window's
// point through the screen's scaling and letterbox.
enum class Button { Left, Middle, Right };
struct ButtonDown {
    Button button;
    int col, row;
    friend bool operator==(const ButtonDown&, const ButtonDown&) = default;
};
struct ButtonUp {
    Button button;
    int col, row;
    friend bool operator==(const ButtonUp&, const ButtonUp&) = default;
};
// A turn of the wheel, in notches: up, away from the user, positive, whichever way the system
// shows the scrolling.
struct WheelTurn {
    double notches;
    friend bool operator==(const WheelTurn&, const WheelTurn&) = default;
};
// Home: back to the whole picture. The dialogue takes no Home anywhere.
struct Whole {
    friend bool operator==(const Whole&, const Whole&) = default;
};

// Keys come in the order typed; an End is always a break.
using EventMeaning = std::variant<Ignored, std::vector<Key>, End, ToggleFullscreen, Screenshot,
                                  TogglePause, Redraw, ButtonDown, ButtonUp, WheelTurn, Whole>;

EventMeaning interpret(const SDL_Event& event);

}  // namespace backends::window
