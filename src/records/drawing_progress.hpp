#pragma once
// How far the drawing under way has come, for a display beside the screen (the web page's panel),
// which reads it only while the drawing has yielded: the orbit display keeps it when the run
// settings give one, at the cost of two stores per accepted step.

#include "records/case_params.hpp"
#include "records/run_report.hpp"

namespace records {

struct DrawingProgress {
    // The last drawing: the case as it started, the steps so far and, once it has ended, its end.
    DrawingRecord record;
    bool started = false;  // a drawing has begun
    bool zvc = false;      // the last drawing shaded the forbidden region
    // TI and Y of the drawing under way, which the integration advances in place; nullptr once it
    // has ended, when record.t_end and record.Y_end hold them.
    const CaseParams* now = nullptr;
    double step_from = 0.0;  // the last accepted step, from its start to its end (equal before one)
    double step_to = 0.0;
    bool at_picture = false;  // the finished picture waits for a key
};

}  // namespace records
