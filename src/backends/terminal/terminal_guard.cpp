#include "backends/terminal/terminal_guard.hpp"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>

#include "screen/termination_signals.hpp"

namespace backends::terminal::guard {

namespace {

// Raised by the program's own fault: nothing more of it can run.
constexpr std::array kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// Everything the handlers touch is plain static storage, set up before they are installed.
volatile std::sig_atomic_t g_armed = 0;
termios g_modes{};
bool g_modes_saved = false;
std::array<char, 256> g_sequence{};
std::size_t g_sequence_length = 0;
std::array<struct sigaction, NSIG> g_previous{};
std::array<bool, NSIG> g_saved{};
bool g_exit_hook_registered = false;

template <typename Visit>
void for_each_crash_signal(Visit visit) {
    for (const int signal_number : kCrashSignals) {
        visit(signal_number);
    }
}

void emergency_restore() {
    if (g_armed == 0) {
        return;
    }
    g_armed = 0;
    // A short write on a hung-up terminal is of no consequence: there is nothing else to do.
    [[maybe_unused]] const ssize_t written =
        write(STDOUT_FILENO, g_sequence.data(), g_sequence_length);
    if (g_modes_saved) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_modes);
    }
}

// The handler that was there before is the one that removes the hidden stand-ins of the outputs;
// in a sanitizer build, for the signals the sanitizer takes over, the sanitizer's, whose report
// the terminal's crash tests leave out.
bool hands_on(int signal_number) {
#if defined(__SANITIZE_ADDRESS__)
    return signal_number != SIGSEGV && signal_number != SIGBUS && signal_number != SIGFPE;
#else
    (void)signal_number;
    return true;
#endif
}

extern "C" void on_crash_signal(int signal_number) {
    emergency_restore();
    // The signal raised again here goes, as soon as this handler returns, to the handler that was
    // there before, or takes its default action (a core dump), as SA_RESETHAND has left it.
    if (hands_on(signal_number) && g_saved[signal_number]) {
        sigaction(signal_number, &g_previous[signal_number], nullptr);
    }
    std::raise(signal_number);
}

extern "C" void on_process_exit() {
    emergency_restore();
}

void install_crash_handler(int signal_number) {
    if (g_previous[signal_number].sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = on_crash_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

void save_modes() {
    g_modes_saved = tcgetattr(STDIN_FILENO, &g_modes) == 0;
    // Taken before ncurses puts in handlers of its own, so that disarming leaves none of them.
    screen::termination_signals::save();
    for_each_crash_signal([](int signal_number) {
        g_saved[signal_number] = sigaction(signal_number, nullptr, &g_previous[signal_number]) == 0;
    });
}

void arm(std::string_view restore_sequence) {
    g_sequence_length = std::min(restore_sequence.size(), g_sequence.size());
    std::copy_n(restore_sequence.begin(), g_sequence_length, g_sequence.begin());
    g_armed = 1;
    screen::termination_signals::watch_terminal(STDIN_FILENO);
    screen::termination_signals::watch();
    for_each_crash_signal(install_crash_handler);
    if (!g_exit_hook_registered) {
        g_exit_hook_registered = std::atexit(on_process_exit) == 0;
    }
}

void disarm() {
    g_armed = 0;
    screen::termination_signals::restore();
    for_each_crash_signal([](int signal_number) {
        if (g_saved[signal_number]) {
            sigaction(signal_number, &g_previous[signal_number], nullptr);
        }
    });
}

}  // namespace backends::terminal::guard
