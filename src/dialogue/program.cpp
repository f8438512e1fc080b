#include "dialogue/program.hpp"

#include <optional>

#include "dialogue/main_sequence.hpp"
#include "screen/program_end.hpp"
#include "screen/screen.hpp"

namespace dialogue {

int run_program(screen::Backend& backend, const RunSettings& settings, std::ostream& err) {
    screen::Screen screen(backend);
    std::optional<screen::Fault> fault;
    try {
        run_main_sequence(screen, settings);
    } catch (const screen::BreakRequested&) {
    } catch (const screen::KeysExhausted&) {
    } catch (const screen::Fault& caught) {
        screen.report_fault(caught);
        fault = caught;
    } catch (...) {
        backend.finish(screen.frame());
        throw;
    }
    backend.finish(screen.frame());
    // Only after finish(): a terminal backend has given the terminal back by then, so the line
    // is neither garbled by its screen nor lost with it.
    if (fault) {
        err << "trajek: Error " << fault->number << " at pgm-ctr: " << fault->where << '\n';
        return 1;
    }
    return 0;
}

}  // namespace dialogue
