#pragma once
// The orbit screen: world window, libration-point marker and caption (built-in cases), header of
// initial values, the two primaries, then the trajectory, plotted point by point while RKF45
// integrates it; the finished picture stays until a key is pressed.

#include <cstdint>
#include <string_view>

#include "dialogue/dialogue_state.hpp"
#include "dialogue/run_settings.hpp"
#include "screen/screen.hpp"

namespace dialogue {

// Light red in a black outline, under everything else. Nothing lit can stand out 3 : 1 from both
// black and the curves' dark cyan, so the outline puts black next to every pixel of the plus:
// light red is 6.7 : 1 to black (4.2 : 1 to the region's dark blue, were it to meet it), 3.1 : 1
// to the orbit's white, and of a hue no other item has. In the terminal's symbol modes the
// outline is the unlit ring that shows the plus in the lit region.
inline constexpr std::uint8_t kLibrationColour = 12;
inline constexpr std::uint8_t kLibrationOutline = 0;

// What row 29 of a picture shaded under --zvc says, before C, when no point is forbidden.
inline constexpr std::string_view kNoRegionText = "no forbidden region at C =";

// Whether a body of Jacobi constant C cannot reach some point for the mass ratio MU: the least
// 2 Omega, at L4 and L5, is below C.
bool has_forbidden_region(double C, double MU);

// Clears, enters graphics and draws the whole picture, integrating the case (TI and Y advance).
// The initial state and each accepted step also go to the trace when there is one. With
// max_steps, the drawing is finished after that many accepted steps, wherever TI has got to. With
// pace_seconds, each point is shown and held until the drawing's clock (the wall clock less the
// time paused) has run that many seconds per time unit of the orbit since the drawing started;
// the points themselves are the same. The report's wall_seconds is the wall clock's, pauses and
// all. With closing, the start is closed first (dialogue/closed_orbit.hpp) and each of its
// drawings is drawn in turn on the one picture, each with its own trace lines and report line.
void draw_orbit(screen::Screen& screen, DialogueState& state, const RunSettings& settings);

// draw_orbit, then waits for a key (nothing shown) and leaves graphics.
void display_orbit(screen::Screen& screen, DialogueState& state, const RunSettings& settings);

}  // namespace dialogue
