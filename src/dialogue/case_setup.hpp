#pragma once
// The case set-up: the built-in cases from their constants, without a word on the screen, or the
// user's own case read over three text screens (initial conditions, window, times).

#include <cstdint>

#include "records/case_params.hpp"
#include "screen/screen.hpp"

namespace dialogue {

// Fills the record for SEL (1 to 4) and sets model::MU. A built-in case ends on a cleared screen
// with the cursor at row 5, column 1; case 4 ends on its time screen, below its last answer.
void setup_case(screen::Screen& screen, std::int16_t SEL, records::CaseParams& params);

}  // namespace dialogue
