#pragma once
// Gives the terminal back however the program ends. The backend's normal way is ncurses' endwin;
// this covers the rest. A signal whose default would end the process and that is sent to it
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, ...) is only noted: the program ends at its
// next check point through the normal way, gives the terminal back, and then dies of the signal.
// A crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP) and a call of exit()
// that skips the destructors restore the terminal from what was saved on arming, with
// async-signal-safe calls only. A signal ignored when the program started stays ignored.
//
// Process-wide, as signals are: one terminal backend at a time.

#include <string_view>

namespace backends::terminal::guard {

// Call before ncurses takes over the terminal: saves the terminal's modes and the signal
// handlers in place.
void save_modes();

// Call once ncurses has taken over: restore_sequence is written on an emergency before the saved
// modes are set again (leave the alternate screen, show the cursor, plain attributes).
void arm(std::string_view restore_sequence);

// Call after the normal restore: the handlers saved by save_modes() come back, and a signal noted
// is forgotten.
void disarm();

}  // namespace backends::terminal::guard
