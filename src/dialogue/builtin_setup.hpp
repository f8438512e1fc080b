#pragma once
// The three built-in periodic orbits of the Earth-Moon system, about L1, L2 and L3, as the case
// set-up gives them.

#include <cstdint>

#include "records/case_params.hpp"

namespace dialogue {

// A built-in case: its parameters and the mass ratio it runs with.
struct BuiltinSetup {
    records::CaseParams params;
    double MU = 0.0;
};

// Built-in case SEL (1 to 3); touches nothing else.
BuiltinSetup builtin_setup(std::int16_t SEL);

// Copies the constants of built-in case SEL (1 to 3) into the record and sets model::MU.
void set_builtin_case(std::int16_t SEL, records::CaseParams& params);

}  // namespace dialogue
