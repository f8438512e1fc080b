#pragma once
// A picture for a window's icon, in the form window systems take it.

#include <cstdint>
#include <vector>

namespace screen {

struct IconImage {
    int size_px = 0;
    // size_px * size_px pixels, row-major from the top left, 4 bytes each: R, G, B and A, the
    // colour not premultiplied by the alpha.
    std::vector<std::uint8_t> rgba;
};

}  // namespace screen
