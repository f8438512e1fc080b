#pragma once
// The --trace output: one CSV line per point of the orbit, t,x,xdot,y,ydot, each value with 17
// significant digits so that it reads back as the same double. The header line is written once,
// when the trace starts; each orbit of the run adds its initial state and then one line per
// accepted integration step. The lines are handed to the file in large blocks, and the file is put
// in place whole at the end (output::OutputFile).

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/deriv.hpp"
#include "output/output_file.hpp"
#include "records/double_text.hpp"

namespace records {

// The values of one line: t, x, xdot, y, ydot.
using TracePoint = std::array<double, kDoublesAtOnce>;

inline TracePoint trace_point(double t, const model::State& Y) {
    return {t, Y[1], Y[2], Y[3], Y[4]};
}

class Trace {
  public:
    // path "-" is standard output. Throws output::OutputError, as do step() and finish().
    explicit Trace(const std::string& path);

    void step(double t, const model::State& Y);
    // Hands the lines kept so far to the file, so that they come before whatever the program
    // writes to the same stream next, and reach a reader of the stream.
    void flush();
    // The end of the run: the trace is flushed and put in place.
    void finish();
    // The run was cut short from outside: the trace is dropped and an earlier file stays.
    void discard() noexcept { file_.discard(); }
    // A write has failed: the trace is lost, and finish() would only say so again.
    [[nodiscard]] bool failed() const { return file_.failed(); }

  private:
    // Forms the lines of the points waiting.
    void write_waiting();

    output::OutputFile file_;
    bool live_;  // a terminal, which shows each line as it comes
    // The points whose lines are not yet formed: formed a few dozen at a time, the work of one
    // line overlaps the next's, as it cannot between the integration's steps.
    std::array<TracePoint, 64> waiting_{};
    std::size_t waited_ = 0;
    std::vector<char> lines_;  // the lines not yet handed to the file, then room for more
    std::size_t kept_ = 0;     // bytes of those lines
};

// The longest a line takes.
inline constexpr std::size_t kTraceLineBytes = 5 * kDoubleTextBytes + 5;
// What write_trace_line() may store to from out on, past the end of the line too: the values'
// room, within which the line end falls.
inline constexpr std::size_t kTraceLineRoom = kDoublesRoom;
static_assert(kDoubleTextRoom > kDoubleTextBytes, "the line end within the last value's room");

// Writes one line of the trace, with its line end, from out on; returns the end of what it wrote.
char* write_trace_line(char* out, const TracePoint& point);

// One line of the trace, with its line end.
std::string trace_line(double t, const model::State& Y);

}  // namespace records
