#pragma once
// The teaching views' text for the page: the panel of a drawing's figures and the keys that drop
// a body at rest where the finished picture is clicked. Plain C++ of the program's records, so
// that the native tests check it as the page's exports (page_views.cpp) hand it over.

#include <array>
#include <cstdio>
#include <string>

#include "records/double_text.hpp"
#include "records/drawing_progress.hpp"
#include "screen/fields.hpp"

namespace page {

// The fewest significant digits of value, as the dialogue reads a typed number, that keep
// `same` true, and 17 digits, which read back as the double itself, when fewer do not.
template <class Same>
std::string fewest_digits(double value, Same same) {
    std::array<char, 32> text{};
    for (int digits = 1; digits < 17; ++digits) {
        std::snprintf(text.data(), text.size(), "%.*G", digits, value);
        if (same(screen::Fields(text.data()).number())) {
            return text.data();
        }
    }
    return records::double_text(value);
}

// Writes in text the panel's lines, "name\tvalue" each, of the drawing under way or the last
// one; none before the first. The step size H is that of the last accepted step (0 before one).
// Where the drawing shades the forbidden region and there is none, a last line without a tab says
// so.
void panel_text(const records::DrawingProgress& progress, std::string& text);

// Writes in keys the keys that drop a body at rest at the centre of the picture's pixel (col, row)
// and draw it as case 4, with the picture's mass ratio, world corners, TI, TF, H and tolerance:
// from the finished picture's wait for a key to the last value, as --keys writes them. False, and
// keys left as they are, when the program is not at a finished picture or the pixel is not on its
// plot area. (Written into the caller's strings, which the page's exports keep.)
bool drop_keys(const records::DrawingProgress& progress, int col, int row, std::string& keys);

}  // namespace page
