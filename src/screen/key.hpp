#pragma once
// A key as the program sees it: a printable character or one of the few editing keys.
// Ctrl+Break is not a key: it ends the input (input.hpp).

namespace screen {

// The numbers are a contract: the page's script sends keys as code * 256 + character.
enum class KeyCode { Char = 0, Enter = 1, Backspace = 2, Left = 3, Esc = 4 };

struct Key {
    KeyCode code = KeyCode::Char;
    char ch = 0;  // the character, for KeyCode::Char only

    friend bool operator==(const Key&, const Key&) = default;
};

}  // namespace screen
