#pragma once
// What the command line sets for a run besides the screen, handed from main through the main
// sequence to the orbit display.

#include <cstdint>
#include <optional>

#include "dialogue/views.hpp"
#include "records/run_report.hpp"
#include "records/trace.hpp"

namespace records {
struct DrawingProgress;
}  // namespace records

namespace dialogue {

struct RunSettings {
    records::Trace* trace = nullptr;        // every point of every orbit, when there is one
    std::optional<std::int64_t> max_steps;  // a drawing is finished after this many accepted steps
    std::optional<double> pace_seconds;     // wall time per time unit of the orbit
    records::Report* report = nullptr;      // a line for each drawing, when there is one
    Views views{};                          // drawn under the orbit
    // Kept up to date by each drawing, when there is one.
    records::DrawingProgress* progress = nullptr;
};

}  // namespace dialogue
