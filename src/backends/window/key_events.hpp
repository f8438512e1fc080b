#pragma once
// What one SDL event means to the program: keys for its queue, the end of its input (a break),
// or something for the window itself: a fullscreen toggle, a screenshot, a pause of the drawing,
// or a request to show the frame again. Kept apart from the window so that it can be checked on
// hand-made events.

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

// Keys come in the order typed; an End is always a break.
using EventMeaning =
    std::variant<Ignored, std::vector<Key>, End, ToggleFullscreen, Screenshot, TogglePause, Redraw>;

EventMeaning interpret(const SDL_Event& event);

}  // namespace backends::window
