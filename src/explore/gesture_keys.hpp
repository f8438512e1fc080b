#pragma once
// The gestures of an orbit explorer on a finished picture, as the keys they type into the
// dialogue: a body dropped, with or without a velocity, and the same case drawn again in another
// world rectangle (a zoom, a pan, the way back to the whole picture). Every gesture ends in keys,
// so the picture it gives is the dialogue's own and replays from them. Plain C++ of the
// program's records, shared by the page and the window.

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "records/double_text.hpp"
#include "records/drawing_progress.hpp"
#include "screen/fields.hpp"

namespace explore {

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

// The shortest text the dialogue reads back as the value itself.
std::string shortest(double value);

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

// A rectangle of the picture's pixels, as view_keys takes it: pixel centres, 0 to 639 across and
// 0 to 479 down for the picture itself.
struct PixelRect {
    double left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The zoom of one notch of a mouse wheel; notches add up as their factors multiply.
constexpr double kWheelStep = 1.25;

// What a zoom by factor (above 1 in, below 1 out) about the point (col, row, pixel centres) shows:
// the point stays put.
PixelRect zoom_rect(double col, double row, double factor);

// What a drag of the picture by (cols, rows) shows, rounded to whole pixels: what moves right
// comes in from the left.
PixelRect pan_rect(double cols, double rows);

// The gestures of one screen in a row, with the way back: a zoom or a pan that follows a zoom or
// a pan keeps the corners of the picture before the first, and the way back draws them again.
// Anything else typed in between, a drop included, ends the row. Each call writes the gesture's
// keys and is true, or is false with keys left as they are where the gesture means nothing there.
class Explorer {
  public:
    explicit Explorer(const records::DrawingProgress& progress) : progress_(progress) {}

    bool zoom(double col, double row, double factor, std::string& keys);
    bool pan(double cols, double rows, std::string& keys);
    bool drop(int col, int row, int tip_col, int tip_row, std::string& keys);
    // The whole picture again, where zooms or pans have led away from it.
    bool whole(std::string& keys);
    // Keys were typed other than a gesture's.
    void typed() { whole_.reset(); }

  private:
    bool view(const PixelRect& rect, std::string& keys);

    const records::DrawingProgress& progress_;
    std::optional<Corners> whole_;  // before the row of zooms and pans, while it lasts
};

}  // namespace explore
