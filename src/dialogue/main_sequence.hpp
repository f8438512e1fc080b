#pragma once
// The program's main sequence: title and pause, menu, tolerance, case set-up, orbit display and
// the closing question, over and over until the answer N.

#include <cstdint>
#include <optional>

#include "dialogue/dialogue_state.hpp"
#include "dialogue/run_settings.hpp"
#include "screen/screen.hpp"

namespace dialogue {

// Returns after the answer N. A break, a fault or the end of headless keys leave it as the
// exceptions of screen/program_end.hpp; state, the caller's, holds what the run kept until then.
void run_main_sequence(screen::Screen& screen, const RunSettings& settings, DialogueState& state);
void run_main_sequence(screen::Screen& screen, const RunSettings& settings);

// Waits for any key with the pause line on the last text row; the key is consumed, not shown.
void PAUSE(screen::Screen& screen);

// The menu number as SEL: rounded to the nearest integer, halfway going to the even one; nothing
// when that is not 1 to 4 (including numbers beyond 16 bits and beyond the range of a double).
std::optional<std::int16_t> menu_selection(double number);

// The tolerance: nothing unless it is a finite number greater than 0.
std::optional<double> tolerance(double number);

}  // namespace dialogue
