#pragma once
// A key as the program sees it: a printable character or one of the few editing keys.
// Ctrl+Break is not a key: it ends the input (input.hpp).

namespace screen {

enum class KeyCode { Char, Enter, Backspace, Left, Esc };

struct Key {
    KeyCode code = KeyCode::Char;
    char ch = 0;  // the character, for KeyCode::Char only

    friend bool operator==(const Key&, const Key&) = default;
};

}  // namespace screen
