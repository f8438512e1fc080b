#pragma once
// Writing the screen as it is shown (pixels with the cursor drawn in) to a 4-bit palette PNG of
// the 16 colours, 640 wide and as high as the current mode.

#include <string>

#include "screen/frame.hpp"
#include "screen/output_file.hpp"

namespace screen {

// Written whole or not at all (see OutputFile); "-" is standard output. Throws OutputError.
void write_png(const Frame& frame, const std::string& path);

}  // namespace screen
