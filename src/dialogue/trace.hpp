#pragma once
// The --trace output: one CSV line per point of the orbit, t,x,xdot,y,ydot, each value with 17
// significant digits so that it reads back as the same double. The header line is written once,
// when the trace starts; each orbit of the run adds its initial state and then one line per
// accepted integration step. The file is put in place whole at the end (output::OutputFile).

#include <string>

#include "model/deriv.hpp"
#include "output/output_file.hpp"

namespace dialogue {

class Trace {
  public:
    // path "-" is standard output. Throws output::OutputError, as do step() and finish().
    explicit Trace(const std::string& path);

    void step(double t, const model::State& Y);
    // The end of the run: the trace is flushed and put in place.
    void finish();
    // The run was cut short from outside: the trace is dropped and an earlier file stays.
    void discard() noexcept { file_.discard(); }
    // A write has failed: the trace is lost, and finish() would only say so again.
    [[nodiscard]] bool failed() const { return file_.failed(); }

  private:
    output::OutputFile file_;
};

// One line of the trace, with its line end.
std::string trace_line(double t, const model::State& Y);

}  // namespace dialogue
