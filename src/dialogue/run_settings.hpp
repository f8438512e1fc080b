#pragma once
// What the command line sets for a run besides the screen, handed from main through the main
// sequence to the orbit display.

#include <cstdint>
#include <optional>

#include "dialogue/views.hpp"
#include "records/run_report.hpp"
#include "records/trace.hpp"

namespace records {
struct DrawingProgress;
}  // namespace records

namespace dialogue {

// Each start is closed before it is drawn: ydot0 corrected so that the orbit crosses y = 0 at
// right angles at the crossing aimed at, and the orbit drawn over one period; with more than one
// member, its family continued from it and drawn member by member on the one picture.
struct Closing {
    int crossing = 0;  // the crossing of y = 0 aimed at, from 1; 0: the case's own
    int members = 1;   // more than 1: a family of that many members, the closed orbit first
};

struct RunSettings {
    records::Trace* trace = nullptr;        // every point of every orbit, when there is one
    std::optional<std::int64_t> max_steps;  // a drawing is finished after this many accepted steps
    std::optional<double> pace_seconds;     // wall time per time unit of the orbit
    records::Report* report = nullptr;      // a line for each drawing, when there is one
    Views views{};                          // drawn under the orbit
    // Kept up to date by each drawing, when there is one.
    records::DrawingProgress* progress = nullptr;
    std::optional<Closing> closing{};  // when each start is to be closed
};

}  // namespace dialogue
