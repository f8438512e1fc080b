#pragma once
// Writing the screen as it is shown (pixels with the cursor drawn in) to a 4-bit palette PNG of
// the 16 colours, 640 wide and as high as the current mode.

#include <stdexcept>
#include <string>

#include "screen/frame.hpp"

namespace screen {

struct PngError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws PngError when the file cannot be written.
void write_png(const Frame& frame, const std::string& path);

}  // namespace screen
