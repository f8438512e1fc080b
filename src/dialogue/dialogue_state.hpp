#pragma once
// Everything the main sequence keeps for the whole run: the number of equations, the selection,
// the tolerance and the case parameters, all of it set anew on each pass before it is used, and
// what the run has to tell once it ends.

#include <cstdint>
#include <string>
#include <vector>

#include "records/case_params.hpp"

namespace dialogue {

struct DialogueState {
    std::int16_t NEQ = 0;
    std::int16_t SEL = 0;  // 1 to 4 once accepted
    double TOL = 0.0;      // greater than 0 once accepted
    records::CaseParams params;
    // The line of each start that could not be closed or whose family ended short, for the
    // caller to show once the screen is given back.
    std::vector<std::string> unclosed;
};

}  // namespace dialogue
