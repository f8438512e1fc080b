#pragma once
// Fuzz bytes as keys: the few editing keys sit on the control codes a terminal would send for
// them, so a seed file is plain text with real line ends. Every other byte, control codes and
// bytes above 0x7F included, types itself.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "backends/headless/headless_backend.hpp"
#include "screen/key.hpp"

namespace fuzz {

inline backends::headless::ScriptEntry key_from_byte(std::uint8_t byte) {
    using screen::Key;
    using screen::KeyCode;
    switch (byte) {
        case '\n':
        case '\r':
            return Key{KeyCode::Enter};
        case '\b':
        case 0x7F:
            return Key{KeyCode::Backspace};
        case 0x1B:
            return Key{KeyCode::Esc};
        case 0x0C:
            return Key{KeyCode::Left};
        case 0x03:
            return screen::End{screen::EndReason::Break};
        default:
            return Key{KeyCode::Char, static_cast<char>(byte)};
    }
}

inline std::deque<backends::headless::ScriptEntry> keys_from_bytes(const std::uint8_t* data,
                                                                   std::size_t size) {
    std::deque<backends::headless::ScriptEntry> keys;
    for (std::size_t i = 0; i < size; ++i) {
        keys.push_back(key_from_byte(data[i]));
    }
    return keys;
}

}  // namespace fuzz
