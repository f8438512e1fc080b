#pragma once
// Setting one pixel of the frame from a pixel position that may lie anywhere: off the surface,
// huge, infinite or NaN positions are skipped, as every drawing operation wants.

#include <cstdint>

#include "arith/extended.hpp"
#include "screen/frame.hpp"

namespace screen {

inline void put_pixel(Frame& frame, arith::Ext x_px, arith::Ext y_px, std::uint8_t colour) {
    // Written so that NaN fails both tests.
    if (!(x_px >= 0 && x_px <= kWidth_px - 1) || !(y_px >= 0 && y_px <= frame.height_px() - 1)) {
        return;
    }
    frame.pixels[static_cast<int>(y_px) * kWidth_px + static_cast<int>(x_px)] = colour;
}

}  // namespace screen
