#pragma once
// What one code read from the terminal means to the program. ncurses hands over plain bytes for
// ordinary keys and its KEY_* codes for the keys it decodes itself; both kinds of Backspace and
// both kinds of Enter arrive depending on the terminal, so all of them are accepted.

#include <variant>

#include "screen/input.hpp"

namespace screen::terminal {

struct ResizeKey {  // the terminal changed size
    friend bool operator==(const ResizeKey&, const ResizeKey&) = default;
};
struct IgnoredKey {  // anything the program has no use for: function keys, bytes of UTF-8, ...
    friend bool operator==(const IgnoredKey&, const IgnoredKey&) = default;
};

// An End is Ctrl+C, taken as Ctrl+Break: in raw mode it is a byte, not a signal.
using TerminalInput = std::variant<Key, End, ResizeKey, IgnoredKey>;

// Decodes one result of wgetch (keypad mode on, raw mode, no newline translation).
TerminalInput decode_key(int code);

}  // namespace screen::terminal
