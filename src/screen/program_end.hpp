#pragma once
// The ways a run ends other than the answer N. They are thrown from deep inside the dialogue or
// the integration and caught once, where the program runs, so no routine needs a return code for
// them.

#include <string>

#include "screen/input.hpp"

namespace screen {

// The input ended (a break, the terminal gone, the keys used up, a signal): thrown by the screen
// at the next check point or key read.
struct InputEnded {
    End end;
};

// A run-time fault: reported on the screen and on the error stream by fault_line, then the
// program ends with a non-zero status.
struct Fault {
    int number = 0;
    std::string where;
};

// "Error <n> at pgm-ctr: <where>", the one wording of a fault report.
std::string fault_line(const Fault& fault);

}  // namespace screen
