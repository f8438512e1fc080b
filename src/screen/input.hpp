#pragma once
// What a backend hands the program: a key, or the end of the input with its reason. Every
// backend reports every way its input can stop through End, and the screen turns an End into
// one exception (InputEnded, program_end.hpp) at the next check point or key read.

#include <variant>

#include "screen/key.hpp"

namespace screen {

enum class EndReason {
    Break,        // the user's Ctrl+Break or Ctrl+C, or the window closed
    InputClosed,  // the terminal went away
    KeysUsedUp,   // a key script has no keys left where the program waits for one
    Signal,       // a signal sent from outside (SIGTERM, SIGHUP, SIGINT from kill, ...)
};

struct End {
    EndReason reason = EndReason::Break;
    int signal = 0;  // the signal number, for EndReason::Signal only

    friend bool operator==(const End&, const End&) = default;
};

using Input = std::variant<Key, End>;

}  // namespace screen
