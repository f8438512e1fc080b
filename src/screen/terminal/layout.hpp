#pragma once
// Where the emulated screen stands in a terminal of a given size: one terminal cell per text cell,
// centred, or nothing but a request for a larger window when it does not fit.

#include <string_view>

#include "screen/frame.hpp"

namespace screen::terminal {

struct Placement {
    bool fits = false;
    int top = 0;   // terminal line of text row 1, from 0
    int left = 0;  // terminal column of text column 1, from 0
};

constexpr Placement place(int lines, int columns, int rows) {
    if (lines < rows || columns < kColumns) {
        return {};
    }
    return {true, (lines - rows) / 2, (columns - kColumns) / 2};
}

// Shown alone on the top line while the terminal is too small; the program carries on meanwhile.
constexpr std::string_view kTextTooSmall =
    "trajek needs a terminal of at least 80 x 25: please enlarge it";
constexpr std::string_view kGraphicsTooSmall =
    "trajek needs a terminal of at least 80 x 30 for the orbit: please enlarge it";

}  // namespace screen::terminal
