#include "dialogue/program.hpp"

#include <csignal>
#include <optional>
#include <string>

#include "dialogue/main_sequence.hpp"
#include "screen/program_end.hpp"
#include "screen/screen.hpp"

namespace dialogue {
namespace {

// Ends the process as killed by the signal, so that whoever started it can tell a killed run from
// a finished one. The status is only what is left if the signal does not end the process.
int die_of(int signal_number) {
    std::signal(signal_number, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal_number);
    return 128 + signal_number;
}

}  // namespace

int run_program(screen::Backend& backend, const RunSettings& settings, std::string& err) {
    DialogueState state;
    screen::Screen screen(backend);
    std::optional<screen::Fault> fault;
    std::optional<screen::End> end;
    try {
        run_main_sequence(screen, settings, state);
    } catch (const screen::InputEnded& ended) {
        end = ended.end;
    } catch (const screen::Fault& caught) {
        screen.report_fault(caught);
        fault = caught;
    } catch (...) {
        backend.finish(screen.frame());
        throw;
    }
    // Everything below only after finish(): a terminal backend has given the terminal back by
    // then, so the report line is neither garbled by its screen nor lost with it, and a signal
    // re-raised ends a process that no longer holds the screen.
    backend.finish(screen.frame());
    for (const std::string& line : state.unclosed) {
        err += line + '\n';
    }
    if (fault) {
        err += "trajek: " + screen::fault_line(*fault) + '\n';
        return 1;
    }
    if (end && end->reason == screen::EndReason::Signal) {
        // The process is about to die, so the outputs can be neither finished nor cleaned up
        // later.
        if (settings.trace != nullptr) {
            settings.trace->discard();
        }
        if (settings.report != nullptr) {
            settings.report->discard();
        }
        return die_of(end->signal);
    }
    return state.unclosed.empty() ? 0 : kNotClosedStatus;
}

}  // namespace dialogue
