#pragma once
// The 8 x 16 bitmap font the text grid is drawn with, in the shape of the classic PC text mode.
// One glyph per character byte, read as a Latin-1 code point; each byte is one pixel row, the most
// significant bit leftmost. Characters without a glyph (control codes) are empty and draw as
// blanks.

#include <array>
#include <cstdint>

namespace screen {

using Glyph = std::array<std::uint8_t, 16>;

extern const std::array<Glyph, 256> kFont;

inline const Glyph& glyph(char ch) {
    return kFont[static_cast<unsigned char>(ch)];
}

}  // namespace screen
