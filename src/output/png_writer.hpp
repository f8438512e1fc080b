#pragma once
// Writing the screen as it is shown (pixels with the cursor drawn in) to a 4-bit palette PNG of
// the 16 colours, 640 wide and as high as the current mode.

#include <string>

#include "output/output_file.hpp"
#include "screen/frame.hpp"

namespace output {

// Written whole or not at all (see OutputFile); "-" is standard output. Throws OutputError.
void write_png(const screen::Frame& frame, const std::string& path);

}  // namespace output
