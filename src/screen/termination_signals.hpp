#pragma once
// Signals sent to the program from outside that would end it (SIGTERM, SIGHUP, SIGINT, SIGQUIT,
// SIGUSR1, SIGALRM, the real-time ones, ...). While they are watched, each is only noted: an
// interactive backend looks at the note at its next check point, ends the input with it, gives
// the screen back, and the program then dies of the signal, so that whoever started it can tell
// a killed run from a finished one. A signal ignored when the program started stays ignored.
// A SIGHUP that comes when the program's own terminal has hung up is that terminal going away,
// however it was sent (by the kernel, or passed on by the shell): it is not noted, the backend
// finds the end of its input itself, and the outputs are kept as after a break.
//
// Process-wide, as signals are: one backend watches at a time.

#include <vector>

namespace screen::termination_signals {

// The signals watched: every one whose default action ends the process (SIGQUIT, SIGXCPU and
// SIGXFSZ with a core dump), and the real-time ones.
[[nodiscard]] std::vector<int> ending_signals();

// Saves the handlers in place, to be put back by restore(). Call before a library puts in
// handlers of its own, so that restoring leaves none of them behind.
void save();

// Replaces the saved handlers with one that notes the signal. No SA_RESTART: a blocking wait
// ends early, so the note is seen at once.
void watch();

// The terminal on descriptor is the program's own, to be asked whether it has hung up when a
// SIGHUP comes; until restore().
void watch_terminal(int descriptor);

// Puts the saved handlers back and forgets the note. After the watched terminal has hung up,
// SIGHUP is ignored instead, for the rest of the process: the hangup's further SIGHUPs must not
// end the program while it keeps its outputs.
void restore();

// The first signal noted since watch(); 0 while none was.
[[nodiscard]] int noted();

}  // namespace screen::termination_signals
