#pragma once
// What the page tells a screen reader and a sighted reader of a picture beyond its pixels: the
// picture's name (its case and its start) and where its libration points lie, in the program's
// own world-to-pixel mapping. Plain C++ of the program's records, checked by the native tests as
// the page's exports (page_announce.cpp) hand it over.

#include <array>
#include <string>

#include "records/drawing_progress.hpp"

namespace page {

// The name of the drawing's picture, e.g. "Orbit about L1, case 1, x0 = .300000161, y0 = 0,
// xdot0 = 0, ydot0 = -2.536145497", its numbers as the screen's header prints them.
std::string picture_name(const records::DrawingRecord& record);

// The pixels (col, row) of L1 to L5 of the mass ratio MU in the window of the drawing's start,
// as the orbit screen marks them; possibly off the screen. False when the corners make no window.
bool libration_pixels(const records::DrawingRecord& record, double MU, std::array<int, 10>& pixels);

}  // namespace page
