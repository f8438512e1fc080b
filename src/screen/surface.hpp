#pragma once
// Setting one pixel of the frame from a pixel position that may lie anywhere: off the surface,
// huge, infinite or NaN positions are skipped, as every drawing operation wants.

#include <cstdint>

#include "screen/frame.hpp"

namespace screen {

inline void put_pixel(Frame& frame, long double col, long double row, std::uint8_t colour) {
    // Written so that NaN fails both tests.
    if (!(col >= 0 && col <= kWidth_px - 1) || !(row >= 0 && row <= frame.height_px - 1)) {
        return;
    }
    frame.pixels[static_cast<int>(row) * kWidth_px + static_cast<int>(col)] = colour;
}

}  // namespace screen
