#pragma once
// Every dialogue screen starts on a cleared screen with the cursor at row 5, column 1.

#include "screen/screen.hpp"

namespace dialogue {

inline constexpr int kFirstRow = 5;

inline void fresh_screen(screen::Screen& screen) {
    screen.cls();
    screen.locate(kFirstRow, 1);
}

}  // namespace dialogue
