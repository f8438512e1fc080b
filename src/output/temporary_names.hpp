#pragma once
// The named temporary files that exist at a moment, for a signal that ends the process to remove
// them first. The handler is put in on the first note, for every signal whose default action ends
// the process and that is not ignored; a handler that was there before (an interactive backend's,
// which only notes the signal and lets the program clean up) is called instead of removing. A
// crash signal (SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGSYS, SIGTRAP) removes them in any
// case, then ends the process by that signal. Only SIGKILL, which nothing can catch, leaves them.

#include <string>

namespace output::temporary_names {

// Before the file is created: returns its entry, or -1 when all entries are taken.
int note(int folder, const std::string& name);
// Once it is renamed or removed; -1 is ignored.
void forget(int entry);

}  // namespace output::temporary_names
