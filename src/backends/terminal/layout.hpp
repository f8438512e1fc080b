#pragma once
// Where the emulated screen stands in a terminal of a given size: one terminal cell per text cell,
// centred, or nothing but a request for a larger window when it does not fit.

#include <string>
#include <string_view>
#include <vector>

#include "screen/frame.hpp"

namespace backends::terminal {

using screen::kColumns;

struct Placement {
    bool fits = false;
    int top = 0;   // terminal line of text row 1, from 0
    int left = 0;  // terminal column of text column 1, from 0
};

// A terminal puts its cursor on the line below a picture drawn in its own pixels, and scrolls the
// picture up when there is none: such a picture needs one line more than its rows.
constexpr int lines_needed(int rows, bool pixel_picture) {
    return rows + (pixel_picture ? 1 : 0);
}

// Centred on the rows alone: with at least one line to spare, the last line stays free.
constexpr Placement place(int lines, int columns, int rows, bool pixel_picture = false) {
    if (lines < lines_needed(rows, pixel_picture) || columns < kColumns) {
        return {};
    }
    return {true, (lines - rows) / 2, (columns - kColumns) / 2};
}

// Shown alone at the top while the terminal is too small; the program carries on meanwhile.
inline std::string too_small_request(int lines, bool graphics) {
    return "trajek needs a terminal of at least " + std::to_string(kColumns) + " x " +
           std::to_string(lines) + (graphics ? " for the orbit" : "") + ": please enlarge it";
}

// The text broken into lines of at most columns characters, at blanks where a word fits on a line
// and inside a word where none does; no more than lines of them.
std::vector<std::string> wrap(std::string_view text, int columns, int lines);

}  // namespace backends::terminal
