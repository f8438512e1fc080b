#pragma once
// Everything the main sequence keeps for the whole run: the number of equations, the selection,
// the tolerance and the case parameters. All of it is set anew on each pass before it is used.

#include <cstdint>

#include "records/case_params.hpp"

namespace dialogue {

struct DialogueState {
    std::int16_t NEQ = 0;
    std::int16_t SEL = 0;  // 1 to 4 once accepted
    double TOL = 0.0;      // greater than 0 once accepted
    records::CaseParams params;
};

}  // namespace dialogue
