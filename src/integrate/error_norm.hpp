#pragma once
// The error norm of a trial step: ERRMAX = |HC| * max_i |E_i| / max(|Y_i|, TOL) + 1E-20, E_i the
// stepper's estimate of component i's local error and Y_i its new value, and beside it an
// estimate of ERRMAX for the step-size update to start from (controller.hpp). The stepper takes
// the maximum as it forms the components (stepper.hpp), from these pieces. They are functions
// rather than an object that gathers the maximum: as one, the x87 code of the whole step came out
// in another order (the same values, a different schedule), and these leave it as it was measured.

#include <cmath>

#include "arith/extended.hpp"

namespace integrate {

// What a trial step yields: ERRMAX, and an estimate of it for the step-size update to start
// from. The estimate is ERRMAX's formula with the new values Y_i taken to a few units from the
// solution's last term in doubles, not through its two roundings, and the quotients and the
// product with |HC| in doubles; so it is ready a few dozen cycles earlier. It has no proven
// bound (a new value much smaller than YSAVE_i keeps few of its digits), so whoever uses it
// checks it against ERRMAX; in the built-in runs it lies within 2^-35 of ERRMAX, mostly within
// 2^-50.
struct StepError {
    double ERRMAX;
    double estimate;
};

// What a component's error is measured against: |Y_i|, or TOL where that is larger.
[[gnu::always_inline]] inline double error_scale(double Y_i, double TOL) {
    double s = std::fabs(Y_i);
    if (TOL > s) {
        s = TOL;
    }
    return s;
}

// Component i's ratio |E_i| / scale, rounded once.
[[gnu::always_inline]] inline double error_ratio(arith::Ext E, double scale) {
    return arith::store(arith::fabs(E) / scale);
}

// The ratio for the estimate, in doubles, with the scale of Y_i_estimate.
[[gnu::always_inline]] inline double error_ratio_estimate(arith::Ext E, double Y_i_estimate,
                                                          double TOL) {
    const double scale = TOL > std::fabs(Y_i_estimate) ? TOL : std::fabs(Y_i_estimate);
    return std::fabs(arith::store(E)) / scale;
}

// ERRMAX and its estimate for a step of size HC from the largest ratios.
[[gnu::always_inline]] inline StepError error_measure(double HC, double largest,
                                                      double largest_estimate) {
    return {arith::store(arith::fabs(arith::Ext{HC}) * largest + 1E-20),
            std::fabs(HC) * largest_estimate + 1E-20};
}

// The measure of a step with a component whose ratio or new value is not finite, so that it is
// never accepted (a NaN ratio would lose every comparison and drop out of the maximum).
inline StepError no_measure() {
    return {NAN, NAN};
}

}  // namespace integrate
