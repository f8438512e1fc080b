#pragma once
// What the page's exports share with the run of the program (page_main.cpp).

#include "screen/frame.hpp"

namespace page {

// The screen as last shown: the running program's, or the last one after it ended; blank before
// the first run.
const screen::Frame& shown_frame();

// One line on standard error, which the page's console shows.
void report(const char* what);

}  // namespace page
