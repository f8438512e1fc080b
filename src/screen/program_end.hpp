#pragma once
// The ways a run ends other than the answer N. They are thrown from deep inside the dialogue or
// the integration and caught once, in main, so no routine needs a return code for them.

#include <string>

namespace screen {

// Ctrl+Break (or Ctrl+C, or the window closed): ends the program silently with status 0.
struct BreakRequested {};

// A run-time fault: reported on the screen as "Error <n> at pgm-ctr: <where>", then the
// program ends with a non-zero status.
struct Fault {
    int number = 0;
    std::string where;
};

// The headless backend ran out of typed-ahead keys and has written its snapshot.
struct KeysExhausted {};

}  // namespace screen
