#pragma once
// The key script of the headless mode: keys typed ahead, written as text. A printable ASCII
// character types itself; a backslash starts an escape for a key that has no printable form. Any
// other byte is refused: no keyboard types a raw control byte or a byte beyond ASCII into the
// dialogue, and the text grid would carry it verbatim to whoever reads its dump.

#include <array>
#include <deque>
#include <string_view>

#include "screen/input.hpp"

namespace backends::headless {

using screen::End;
using screen::EndReason;
using screen::Input;
using screen::Key;
using screen::KeyCode;

// One entry of a key script: a key, or a Ctrl+Break (End{EndReason::Break}) that takes effect
// once the program has read every key before it.
using ScriptEntry = Input;

struct KeyEscape {
    char letter;           // after the backslash
    ScriptEntry entry;     // what it types
    std::string_view key;  // the key's name
    std::string_view raw;  // the bytes a terminal sends for the key: refused, naming the escape
};

// Every escape, in the order the help lists them.
inline constexpr std::array<KeyEscape, 6> kKeyEscapes{{
    {'n', Key{KeyCode::Enter}, "Enter", "\n\r"},
    {'e', Key{KeyCode::Esc}, "Esc", "\x1b"},
    {'b', Key{KeyCode::Backspace}, "Backspace", "\b\x7f"},
    {'l', Key{KeyCode::Left}, "Left", ""},
    {'c', End{EndReason::Break}, "Ctrl+Break", "\x03"},
    {'\\', Key{KeyCode::Char, '\\'}, "backslash", ""},
}};

// Throws std::invalid_argument, with a message that names the byte or the escape at fault and
// what to write instead.
std::deque<ScriptEntry> parse_key_script(std::string_view text);

}  // namespace backends::headless
