#pragma once
// Runs the whole program in-process, as `trajek --headless --keys SCRIPT` would, on a
// BudgetBackend, and tells how it ended: the answer N, the keys used up, the script's Ctrl+Break,
// a break raised by the refresh budget, or a fault.

#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "backends/headless/headless_backend.hpp"
#include "dialogue/budget_backend.hpp"
#include "dialogue/program.hpp"
#include "screen/frame.hpp"
#include "screen/screen_fixture.hpp"

namespace dialogue_test {

enum class Ending { Answered, KeysUsedUp, ScriptBreak, BudgetBreak, Fault };

inline std::ostream& operator<<(std::ostream& os, Ending ending) {
    constexpr const char* kNames[] = {"Answered", "KeysUsedUp", "ScriptBreak", "BudgetBreak",
                                      "Fault"};
    return os << kNames[static_cast<int>(ending)];
}

struct ProgramRun : screen_test::ScreenLeft {
    int status = 0;
    Ending ending = Ending::Answered;
    int graphics_entries = 0;  // orbit screens drawn
    std::int64_t refreshes = 0;
    std::string err;  // what the program wrote to its error stream
};

inline ProgramRun run_program(std::string_view script, std::int64_t refresh_budget) {
    BudgetBackend backend{backends::headless::parse_key_script(script), refresh_budget};
    ProgramRun run;
    run.status = dialogue::run_program(backend, {}, run.err);
    run.graphics_entries = backend.graphics_entries();
    run.refreshes = backend.refreshes();
    if (backend.budget_spent()) {
        run.ending = Ending::BudgetBreak;
    } else if (backend.script_break()) {
        run.ending = Ending::ScriptBreak;
    } else if (run.status != 0) {
        run.ending = Ending::Fault;
    } else if (backend.keys_exhausted()) {
        run.ending = Ending::KeysUsedUp;
    }
    if (backend.last_frame() != nullptr) {
        run.keep(*backend.last_frame());
    }
    return run;
}

// How often `needle` stands in `text`.
inline int count(const std::string& text, std::string_view needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size())) {
        ++n;
    }
    return n;
}

// The last row of the grid that holds anything.
inline std::string last_row(const std::string& text) {
    std::string last;
    std::istringstream rows{text};
    for (std::string row; std::getline(rows, row);) {
        if (!row.empty()) {
            last = row;
        }
    }
    return last;
}

}  // namespace dialogue_test
