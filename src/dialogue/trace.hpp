#pragma once
// The --trace output: one CSV line per accepted integration step, t,x,xdot,y,ydot, each value
// with 17 significant digits so that it reads back as the same double. The header line is written
// once, when the trace starts; the lines of every orbit of the run follow it.

#include <ostream>

#include "model/deriv.hpp"

namespace dialogue {

class Trace {
  public:
    explicit Trace(std::ostream& out);

    void step(double t, const model::State& Y);

  private:
    std::ostream& out_;
};

}  // namespace dialogue
