#include "output/temporary_names.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>

#include "screen/termination_signals.hpp"

namespace output::temporary_names {

namespace {

// folder must stay open while live is non-zero, since the handler unlinks relative to it.
struct Entry {
    volatile std::sig_atomic_t live = 0;
    int folder = -1;
    std::array<char, 32> name{};
};

// The trace and one snapshot, picture or text, at most at a time, with room to spare.
std::array<Entry, 8> g_entries;

#if !defined(__EMSCRIPTEN__)
// Raised by a fault of the program's own (or sent as if it were one): nothing of the program can
// go on, so the names are removed whatever handler came before.
constexpr std::array kCrashSignals{SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGSYS, SIGTRAP};

std::array<struct sigaction, NSIG> g_before{};
bool g_handling = false;

void remove_noted() {
    for (const Entry& entry : g_entries) {
        if (entry.live != 0) {
            ::unlinkat(entry.folder, entry.name.data(), 0);
        }
    }
}

// Calls the handler that came before; false when there was none.
bool call_before(int signal_number, siginfo_t* info, void* context) {
    const struct sigaction& before = g_before[static_cast<std::size_t>(signal_number)];
    if ((before.sa_flags & SA_SIGINFO) != 0) {
        before.sa_sigaction(signal_number, info, context);
        return true;
    }
    if (before.sa_handler != SIG_DFL) {
        before.sa_handler(signal_number);
        return true;
    }
    return false;
}

// Held off until the handler returns, then the default action ends the process, with the
// signal's own status (and core dump).
void die_of(int signal_number) {
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

extern "C" void on_ending_signal(int signal_number, siginfo_t* info, void* context) {
    if (call_before(signal_number, info, context)) {
        return;
    }
    remove_noted();
    die_of(signal_number);
}

// A handler before (a sanitizer's report) is called after the removal; should it return, the
// default action still ends the process, rather than the fault coming back for ever.
extern "C" void on_crash_removing(int signal_number, siginfo_t* info, void* context) {
    remove_noted();
    call_before(signal_number, info, context);
    die_of(signal_number);
}

void handle(int signal_number, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction& before = g_before[static_cast<std::size_t>(signal_number)];
    if (sigaction(signal_number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_sigaction = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

void handle_ending_signals() {
    for (const int signal_number : screen::termination_signals::ending_signals()) {
        handle(signal_number, on_ending_signal);
    }
    for (const int signal_number : kCrashSignals) {
        handle(signal_number, on_crash_removing);
    }
}
#endif

}  // namespace

int note(int folder, const std::string& name) {
#if !defined(__EMSCRIPTEN__)  // node passes no signals on to the program
    // Once only: a second pass would save on_ending_signal as its own predecessor, and it would
    // then call itself without end.
    if (!g_handling) {
        handle_ending_signals();
        g_handling = true;
    }
#endif
    for (std::size_t index = 0; index < g_entries.size(); ++index) {
        Entry& entry = g_entries[index];
        // At most 31 characters, leaving room for the terminating null; a longer name gets -1.
        if (entry.live == 0 && name.size() < entry.name.size()) {
            entry.folder = folder;
            std::memcpy(entry.name.data(), name.c_str(), name.size() + 1);
            // Set last, as the handler reads folder and name only where live is non-zero.
            entry.live = 1;
            return static_cast<int>(index);
        }
    }
    return -1;
}

void forget(int entry) {
    if (entry >= 0) {
        g_entries[static_cast<std::size_t>(entry)].live = 0;
    }
}

}  // namespace output::temporary_names
