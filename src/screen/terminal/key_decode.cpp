/*
 * Turns one wgetch code into a key, a break, a resize or an ignored key. Control bytes and ncurses
 * codes are matched first, and what remains counts as a character only if it is printable ASCII.
 */
#include "screen/terminal/key_decode.hpp"

#include "screen/terminal/curses_include.hpp"

namespace screen::terminal {

namespace {

constexpr int kCtrlC = 0x03;
constexpr int kCtrlH = 0x08;
constexpr int kDelete = 0x7F;
constexpr int kEscape = 0x1B;

}  // namespace

TerminalInput decode_key(int code) {
    switch (code) {
        case kCtrlC:
            return End{EndReason::Break};
        case '\r':
        case '\n':
        case KEY_ENTER:
            return Key{KeyCode::Enter};
        case kCtrlH:
        case kDelete:
        case KEY_BACKSPACE:
            return Key{KeyCode::Backspace};
        case KEY_LEFT:
            return Key{KeyCode::Left};
        case kEscape:
            return Key{KeyCode::Esc};
        case KEY_RESIZE:
            return ResizeKey{};
        default:
            break;
    }
    // Only printable ASCII: the program's font and its input fields know nothing else.
    if (code >= 0x20 && code < kDelete) {
        // The range test makes the cast lossless: 0x41 becomes 'A'.
        return Key{KeyCode::Char, static_cast<char>(code)};
    }
    // Bytes from 0x80 up and unlisted function keys end here.
    return IgnoredKey{};
}

}  // namespace screen::terminal
