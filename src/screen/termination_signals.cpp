#include "screen/termination_signals.hpp"

#include <poll.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace screen::termination_signals {

namespace {

// Every signal whose default action ends the process, with or without a core dump (SIGQUIT,
// SIGXCPU and SIGXFSZ dump core), that comes from outside the program or from its limits rather
// than from a fault of its own (SIGSEGV, SIGABRT, ...); the real-time ones follow, as their numbers
// are not constants.
constexpr std::array kTerminationSignals{SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGUSR1,
                                         SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF,
                                         SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,    SIGSTKFLT};

volatile std::sig_atomic_t g_noted = 0;
std::array<struct sigaction, NSIG> g_previous{};
std::array<bool, NSIG> g_saved{};
int g_terminal = -1;                       // the program's own terminal, when it has one
volatile std::sig_atomic_t g_hung_up = 0;  // a SIGHUP came with the terminal hung up

// poll() tells a hung-up terminal (and a pseudo-terminal whose other end has closed) at once.
bool hung_up(int descriptor) {
    pollfd terminal{descriptor, POLLIN, 0};
    return ::poll(&terminal, 1, 0) == 1 && (terminal.revents & POLLHUP) != 0;
}

template <typename Visit>
void for_each_termination_signal(Visit visit) {
    for (const int signal_number : kTerminationSignals) {
        visit(signal_number);
    }
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
        visit(signal_number);
    }
}

extern "C" void on_termination_signal(int signal_number) {
    if (signal_number == SIGHUP && g_terminal >= 0) {
        const int interrupted_errno = errno;  // the interrupted call's, which poll() may change
        const bool gone = hung_up(g_terminal);
        errno = interrupted_errno;
        if (gone) {
            g_hung_up = 1;
            return;
        }
    }
    if (g_noted == 0) {
        g_noted = signal_number;
    }
}

}  // namespace

std::vector<int> ending_signals() {
    std::vector<int> numbers;
    for_each_termination_signal(
        [&numbers](int signal_number) { numbers.push_back(signal_number); });
    return numbers;
}

void save() {
    for_each_termination_signal([](int signal_number) {
        g_saved[signal_number] = sigaction(signal_number, nullptr, &g_previous[signal_number]) == 0;
    });
}

void watch() {
    g_noted = 0;
    for_each_termination_signal([](int signal_number) {
        if (!g_saved[signal_number] || g_previous[signal_number].sa_handler == SIG_IGN) {
            return;
        }
        struct sigaction action {};
        action.sa_handler = on_termination_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(signal_number, &action, nullptr);
    });
}

void watch_terminal(int descriptor) {
    g_hung_up = 0;
    g_terminal = descriptor;
}

void restore() {
    // The rest of the hangup's SIGHUPs (the shell passes one on, the kernel sends one as the
    // shell ends) may come at any time, also while the outputs are being kept.
    const bool terminal_gone = g_terminal >= 0 && (g_hung_up != 0 || hung_up(g_terminal));
    g_terminal = -1;
    for_each_termination_signal([terminal_gone](int signal_number) {
        if (!g_saved[signal_number]) {
            return;
        }
        if (signal_number == SIGHUP && terminal_gone &&
            g_previous[signal_number].sa_handler != SIG_IGN) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(signal_number, &ignore, nullptr);
            return;
        }
        sigaction(signal_number, &g_previous[signal_number], nullptr);
    });
    g_noted = 0;
}

int noted() {
    return g_noted;
}

}  // namespace screen::termination_signals
