#pragma once
// One run of the program on a backend that is already open: the main sequence, and every way it
// can end turned into an exit status. The backend's finish() is called on every way out.

#include <string>

#include "dialogue/run_settings.hpp"
#include "screen/backend.hpp"

namespace dialogue {

// 0 after the answer N, a break, the input closed or the end of the headless keys. 1 after a
// fault, which is shown on the screen and also appended to err as one line, for the caller to
// write where it reports errors: a fault is a failure.
// An end by a signal sent from outside raises that signal again with its default action, once
// the backend has finished; 128 + the signal number if the process survives it.
// With closing asked for, each start that could not be closed or whose family ended short of the
// members asked for leaves its line in err, and a run that would end with 0 ends with this.
inline constexpr int kNotClosedStatus = 3;

int run_program(screen::Backend& backend, const RunSettings& settings, std::string& err);

}  // namespace dialogue
