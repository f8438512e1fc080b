#pragma once
// The orbit screen: world window, libration-point marker and caption (built-in cases), header of
// initial values, the two primaries, then the trajectory, plotted point by point while RKF45
// integrates it; the finished picture stays until a key is pressed.

#include "dialogue/dialogue_state.hpp"
#include "dialogue/run_settings.hpp"
#include "screen/screen.hpp"

namespace dialogue {

// Clears, enters graphics and draws the whole picture, integrating the case (TI and Y advance).
// The initial state and each accepted step also go to the trace when there is one. With
// max_steps, the drawing is finished after that many accepted steps, wherever TI has got to. With
// pace_seconds, each point is shown and held until the wall clock has run that many seconds per
// time unit of the orbit since the drawing started; the points themselves are the same.
void draw_orbit(screen::Screen& screen, DialogueState& state, const RunSettings& settings);

// draw_orbit, then waits for a key (nothing shown) and leaves graphics.
void display_orbit(screen::Screen& screen, DialogueState& state, const RunSettings& settings);

}  // namespace dialogue
