#include "dialogue/program.hpp"

#include "dialogue/main_sequence.hpp"
#include "screen/program_end.hpp"
#include "screen/screen.hpp"

namespace dialogue {

namespace {

int report(screen::Screen& screen, const screen::Fault& fault, std::ostream& err) {
    screen.report_fault(fault);
    err << "trajek: Error " << fault.number << " at pgm-ctr: " << fault.where << '\n';
    return 1;
}

}  // namespace

int run_program(screen::Backend& backend, Trace* trace, std::ostream& err) {
    screen::Screen screen(backend);
    int status = 0;
    try {
        run_main_sequence(screen, trace);
    } catch (const screen::BreakRequested&) {
    } catch (const screen::KeysExhausted&) {
    } catch (const screen::Fault& fault) {
        status = report(screen, fault, err);
    } catch (...) {
        backend.finish(screen.frame());
        throw;
    }
    backend.finish(screen.frame());
    return status;
}

}  // namespace dialogue
