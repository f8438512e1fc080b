#pragma once
// What a start asked to be closed comes to before anything is drawn: the drawings to make (the
// closed orbit over one period, the members of its family in turn, or the start as given when it
// cannot be closed), each with its report fields, the short words for the picture and the one
// line for standard error when not everything asked for was found. All of it is computed before
// the picture starts, so the screen never waits on a correction half drawn.

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/run_settings.hpp"
#include "records/case_params.hpp"
#include "records/run_report.hpp"

namespace dialogue {

struct ClosedDrawing {
    records::CaseParams params;  // the start to draw and its final time
    records::ClosedOrbit closed;
};

struct ClosingPlan {
    std::vector<ClosedDrawing> drawings;  // at least one
    // Short words for the picture, empty when all went well: why the start was not closed, or how
    // a family ended short of the members asked for.
    std::string not_closed;
    std::string family_short;
    std::string line;  // one line for standard error; empty when everything asked for was found
};

// The crossing aimed at when none is given: the one where the built-in case SEL crosses the axis
// at right angles (case 2 at its fourth, the others at their second), 2 for a start of one's own.
int own_crossing(std::int16_t SEL);

// Whether a start lies on the x axis moving across it, the symmetry that closes an orbit.
bool symmetric_start(const records::CaseParams& params);

// Closes the start of params at model::MU as closing asks.
ClosingPlan plan_closing(std::int16_t SEL, const records::CaseParams& params,
                         const Closing& closing);

}  // namespace dialogue
