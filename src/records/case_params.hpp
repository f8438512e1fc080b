#pragma once
// The case parameters: one record that the case set-up fills on every pass and the orbit display
// reads, and that each drawing's record keeps as the drawing started, for the report and the
// page's panel; hence here, beside the other records, and not in the dialogue. The mass ratio is
// not a field here: it is the program-wide model::MU that DERIV reads, so setting up a case sets
// the model's mass ratio.
//
// Fields a selection does not set keep what an earlier pass left in them (case 4 has no marker
// and no caption, and the orbit display does not read them for it).

#include <string>

#include "model/deriv.hpp"

namespace records {

struct CaseParams {
    model::State Y{};  // initial state; RKF45 advances it in place
    double TI = 0.0;   // initial time; advanced in place as well
    double TF = 0.0;
    double H = 0.0;
    // World coordinates of the lower-left and upper-right corners of the graphics screen.
    double XLL = 0.0;
    double YLL = 0.0;
    double XUR = 0.0;
    double YUR = 0.0;
    double XMARK = 0.0;  // x of the libration-point marker on the x axis
    std::string CAPTION;
};

}  // namespace records
