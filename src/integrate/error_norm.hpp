#pragma once
// The error norm of a trial step: ERRMAX = |HC| * max_i |E_i| / max(|Y_i|, TOL) + 1E-20, E_i the
// stepper's estimate of component i's local error and Y_i its new value, gathered component by
// component as the stepper forms them. Beside it an estimate of ERRMAX for the step-size update to
// start from (controller.hpp), ready a few dozen cycles earlier.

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

class ErrorNorm {
  public:
    explicit ErrorNorm(double TOL) : TOL_(TOL) {}

    // Takes component i: its error E, its new value Y_i, and Y_i_estimate, the new value in
    // doubles for the estimate. False where the ratio or Y_i is not finite: the step's measure is
    // not_finite() then, so that it is never accepted (a NaN ratio would lose every comparison and
    // drop out of the maximum).
    [[gnu::always_inline]] bool add(arith::Ext E, double Y_i, double Y_i_estimate) {
        double s = std::fabs(Y_i);
        if (TOL_ > s) {
            s = TOL_;
        }
        const double e = arith::store(arith::fabs(E) / s);
        const double s_estimate = TOL_ > std::fabs(Y_i_estimate) ? TOL_ : std::fabs(Y_i_estimate);
        const double e_estimate = std::fabs(arith::store(E)) / s_estimate;
        if (!std::isfinite(e) || !std::isfinite(Y_i)) {
            return false;
        }
        if (largest_ < e) {
            largest_ = e;
        }
        if (largest_estimate_ < e_estimate) {
            largest_estimate_ = e_estimate;
        }
        return true;
    }

    // ERRMAX and its estimate for a step of size HC, once every component is in.
    [[nodiscard]] [[gnu::always_inline]] StepError of_step(double HC) const {
        return {arith::store(arith::fabs(arith::Ext{HC}) * largest_ + 1E-20),
                std::fabs(HC) * largest_estimate_ + 1E-20};
    }

    static StepError not_finite() { return {NAN, NAN}; }

  private:
    double TOL_;
    double largest_ = 0.0;
    double largest_estimate_ = 0.0;
};

}  // namespace integrate
