#pragma once
// The three built-in periodic orbits of the Earth-Moon system, about L1, L2 and L3.

#include <cstdint>

#include "records/case_params.hpp"

namespace dialogue {

// Copies the constants of built-in case SEL (1 to 3) into the record and sets model::MU.
void set_builtin_case(std::int16_t SEL, records::CaseParams& params);

}  // namespace dialogue
