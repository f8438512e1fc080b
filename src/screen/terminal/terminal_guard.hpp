#pragma once
// Gives the terminal back however the program ends. The backend's normal way is ncurses' endwin;
// this covers the rest: SIGINT, SIGTERM and SIGHUP only ask for a break, which the program takes
// at its next check point and then ends through the normal way; a crash signal (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT) and a call of exit() that skips the destructors restore the terminal
// from what was saved on arming, with async-signal-safe calls only.
//
// Process-wide, as signals are: one terminal backend at a time.

#include <string_view>

namespace screen::terminal::guard {

// Call before ncurses takes over the terminal: saves the terminal's modes and the signal
// handlers in place.
void save_modes();

// Call once ncurses has taken over: restore_sequence is written on an emergency before the saved
// modes are set again (leave the alternate screen, show the cursor, plain attributes).
void arm(std::string_view restore_sequence);

// Call after the normal restore: the handlers saved by save_modes() come back.
void disarm();

// True once SIGINT, SIGTERM or SIGHUP arrived while armed.
[[nodiscard]] bool stop_requested();

}  // namespace screen::terminal::guard
