#pragma once
// Standard input, output and error closed when the program starts are opened on /dev/null, so
// that no output file takes one of their numbers and gets what is meant for another stream (an
// error message in the middle of a trace). An output on a stream that was closed still fails, with
// EBADF, as it would have without the stand-in.

namespace output {

// Call first thing in main, before anything opens a file.
void hold_standard_streams();

// Whether descriptor 0, 1 or 2 was closed when hold_standard_streams() ran.
[[nodiscard]] bool closed_at_start(int descriptor);

}  // namespace output
