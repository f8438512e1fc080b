#pragma once
// The teaching views' text for the page: the panel of a drawing's figures and the keys that the
// page's gestures on a finished picture type: a body dropped, with or without a velocity, and the
// same case drawn again in another world rectangle. Plain C++ of the program's records, so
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

// As drop_keys, with the velocity that takes the body from the pixel (col, row) to the pixel
// (tip_col, tip_row) in kArrowTime time units, in the fewest digits that end there: the arrow a
// drag draws on the page. At rest when the tip is the start. The tip may lie anywhere.
constexpr double kArrowTime = 1.0;
bool drop_keys(const records::DrawingProgress& progress, int col, int row, int tip_col, int tip_row,
               std::string& keys);

// The keys that draw the finished picture's case again, from its start, as case 4 with its mass
// ratio, times, step and tolerance, in the world rectangle that the picture shows from the column
// left to right and from the row top to bottom (pixel centres, fractions and pixels beyond the
// surface allowed). Each new corner has the fewest digits that keep it on its pixel of the new
// window. False, keys left as they are, when no picture waits or the rectangle is no window.
bool view_keys(const records::DrawingProgress& progress, double left, double top, double right,
               double bottom, std::string& keys);

// The world corners of a finished picture, lower left then upper right, as the case gave them.
struct Corners {
    double XLL = 0, YLL = 0, XUR = 0, YUR = 0;
};

// As view_keys, in the world rectangle of the corners given, each in its shortest digits: the way
// back to the whole picture of a case drawn before the gestures.
bool corner_keys(const records::DrawingProgress& progress, const Corners& corners,
                 std::string& keys);

}  // namespace page
