#pragma once
// The driver of RKF45: the loop that takes trial steps (stepper.hpp), lets the controller keep or
// reject each one and size the next (controller.hpp), and hands every accepted point to its
// observer. The derivative is a parameter so that tests can count its calls; RKF45 itself runs it
// on model::DERIV.
//
// Each pass evaluates the derivative at the last accepted point, stops once the step to try is
// below 1E-10 in magnitude, tries the step, derives the next step size from its error with no
// floor, ceiling or safety factor besides TOL / 20, then keeps the step if ERRMAX <= TOL and
// clips the next one so as not to pass TF. The derivative at the next start is evaluated as soon
// as ERRMAX says where that start is, before the step-size update, which is the longest chain of
// dependent operations in a pass: the processor then works on both at once. (So a run ended by a
// next step size that is not finite makes one evaluation more, at the point where it ends.) A step
// whose ERRMAX or next step size is not finite (a start on a primary, an overflow) ends the run at
// the last accepted point, so nothing non-finite is ever accepted, handed on or left in TI and Y.
// Two more inputs would keep the loop going for ever, and end it too: a step too short to change TI
// (a start at a time of 1E15 or so), and a first step that passes TF and is followed by one too
// short to come back.
//
// The stage times and states of a step are kept in the driver's own storage, and TI and Y are
// written only when a step is accepted: they hold the last accepted point throughout, also when
// the callback throws. That storage lives on this frame: allocated once per call, released on
// return or unwinding.

#include <cmath>
#include <cstdint>

#include "arith/extended.hpp"
#include "integrate/controller.hpp"
#include "integrate/fehlberg.hpp"
#include "integrate/rkf45.hpp"
#include "integrate/stepper.hpp"

namespace integrate {

// The observer on_accept(t, Y) is called once per accepted step and returns whether to go on;
// update may stand in for the step-size update (the benchmarks replay a recorded one); rejected,
// when given, counts the steps tried and rejected, as they fall, so that it holds their number
// however the run ends.
template <Derivative D, Count N, class Observer, class Update = ScaledStep>
void drive(D&& deriv, N NEQ, double& TI, const double& TF, const double& H, const double& TOL,
           model::State& Y, Observer&& on_accept, Update&& update = {},
           std::int64_t* rejected = nullptr) {
    using arith::Ext;
    using arith::store;
    if (TABINIT == 0) {
        fill_tables();
    }
    model::State YSAVE = Y;
    model::State stage{};  // each stage state, then the fifth-order solution
    Stages FK{};
    double T = TI;  // each stage time
    double HC = first_step(TI, TF, H);
    const double TOL20 = aimed_error(TOL);
    double start = TI;  // the start of the next step: TI, or the end of a step just accepted
    deriv(start, YSAVE, FK[1]);
    for (;;) {
        if (too_short(HC)) {
            return;
        }
        const double TSAVE = TI;
        const auto [ERRMAX, estimate] =
            trial_step_error(deriv, NEQ, HC, TSAVE, YSAVE, FK, TOL, stage, T);
        if (!std::isfinite(ERRMAX)) {
            return;
        }
        const bool accepted = accepts(ERRMAX, TOL);
        const double HSAVE = HC;
        const double TNEW = store(Ext{TSAVE} + Ext{HSAVE});
        if (accepted) {
            // A step below the resolution of TI would let time stand still; one past the largest
            // double would leave it infinite.
            if (TNEW == TSAVE || !std::isfinite(TNEW)) {
                return;
            }
            for (int i = 1; i <= NEQ; ++i) {
                YSAVE[i] = stage[i];
            }
            start = TNEW;
        }
        deriv(start, YSAVE, FK[1]);
        HC = update(HSAVE, TOL20, ERRMAX, estimate);
        if (!std::isfinite(HC)) {
            return;
        }
        if (!accepted) {
            if (rejected != nullptr) {
                ++*rejected;
            }
            continue;
        }
        for (int i = 1; i <= NEQ; ++i) {
            Y[i] = YSAVE[i];
        }
        TI = TNEW;
        if (!on_accept(TI, Y)) {
            return;
        }
        HC = clipped_to_end(HC, TI, TF);
    }
}

}  // namespace integrate
