#pragma once
// What one SDL event means to the program: keys for its queue, a break, a fullscreen toggle, a
// screenshot, or a request to show the frame again. Kept apart from the window so that it can be
// checked on hand-made events.

#include <SDL.h>

#include <vector>

#include "screen/key.hpp"

namespace screen::window {

enum class Command { None, Keys, Break, ToggleFullscreen, Screenshot, Redraw };

struct EventMeaning {
    Command command = Command::None;
    std::vector<Key> keys;  // only for Command::Keys, in the order typed

    friend bool operator==(const EventMeaning&, const EventMeaning&) = default;
};

EventMeaning interpret(const SDL_Event& event);

}  // namespace screen::window
