#pragma once
// The --report output: one JSON object per line (JSON Lines) for each drawing, written as the
// drawing ends, however it ends. Numbers are written as the trace writes them (17 significant
// digits, so that each reads back as the same double); one that is not finite is null. The file
// is put in place whole at the end (output::OutputFile). A write that fails drops the report and
// nothing else: the run and the other outputs go on, and finish() says what failed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/deriv.hpp"
#include "output/output_file.hpp"
#include "records/case_params.hpp"

namespace records {

// How a drawing ended, as the report names it.
enum class DrawingEnd {
    Finished,
    MaxSteps,
    Break,
    InputClosed,
    KeysUsedUp,
    Signal,
    Fault,
    DisplayLost,  // the window's display went away, which ends the program there and then
};

std::string_view drawing_end_name(DrawingEnd end);

// A start that was asked to be closed: the crossing of y = 0 aimed at, what the correction came
// to and, once it converged, the orbit's figures. A member of a family has its number, and the
// last member drawn says how the family ended.
struct ClosedOrbit {
    int crossing = 0;
    std::string status{};  // "converged", or how the correction failed, in the report's words
    double x0 = 0.0;
    double ydot0 = 0.0;
    double period = 0.0;
    double C = 0.0;
    double nu = 0.0;     // the stability index
    double trace = 0.0;  // of the monodromy matrix
    int iterations = 0;
    double residual = 0.0;
    int member = 0;            // 1 for the first of a family; 0 when no family was asked for
    std::string family_end{};  // on the last member drawn: how the family ended
};

// One drawing: the case as it started, what the integration did, and how it ended.
struct DrawingRecord {
    std::int16_t SEL = 0;
    double TOL = 0.0;
    double MU = 0.0;
    CaseParams start;  // the initial values, before the integration advanced them
    std::optional<ClosedOrbit> closed{};  // when the start was asked to be closed
    std::int64_t accepted = 0;
    std::int64_t rejected = 0;
    double t_end = 0.0;
    model::State Y_end{};
    DrawingEnd end = DrawingEnd::Finished;
    double wall_seconds = 0.0;
};

// The record's line, with its line end.
std::string report_line(const DrawingRecord& record);

class Report {
  public:
    // path "-" is standard output. Throws output::OutputError when the file cannot be opened.
    explicit Report(const std::string& path) : file_(path) {}

    // Writes the record's line and hands it on to the file at once, so that it comes before
    // whatever the program writes to the same stream next.
    void add(const DrawingRecord& record);
    // The end of the run: the report is put in place. Throws output::OutputError, also for a
    // write that failed before.
    void finish() { file_.commit(); }
    // The run was cut short from outside: the report is dropped and an earlier file stays.
    void discard() noexcept { file_.discard(); }
    // A write has failed: the report is lost.
    [[nodiscard]] bool failed() const { return file_.failed(); }

  private:
    output::OutputFile file_;
};

}  // namespace records
