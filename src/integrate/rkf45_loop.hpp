#pragma once
// The adaptive driver behind RKF45, with the derivative as a parameter so that tests can count
// its calls; RKF45 itself runs it on model::DERIV.
//
// Each pass evaluates the derivative at the last accepted point, stops once the step to try is
// below 1E-10 in magnitude, tries the step, derives the next step size from its error with no
// floor, ceiling or safety factor besides TOL / 20, then keeps the step if ERRMAX <= TOL and
// clips the next one so as not to pass TF. A step whose ERRMAX or next step size is not finite
// (a start on a primary, an overflow) ends the run at the last accepted point, so nothing
// non-finite is ever accepted, plotted or left in TI and Y.
//
// Work storage lives on this frame: allocated once per call, released on return or when the
// callback throws.

#include <cmath>
#include <cstdint>

#include "integrate/fehlberg.hpp"
#include "integrate/rkf45.hpp"
#include "integrate/step_factor.hpp"
#include "model/extended.hpp"

namespace integrate {

template <Derivative D>
void rkf45_loop(D&& deriv, const std::int16_t& NEQ, double& TI, const double& TF, const double& H,
                const double& TOL, model::State& Y, const AcceptedStep& on_accept) {
    using model::Ext;
    using model::store;
    if (TABINIT == 0) {
        fill_tables();
    }
    model::State YSAVE{};
    Stages FK{};
    const Ext span = Ext{TF} - TI;
    const double DIR = span > 0 ? 1.0 : (span < 0 ? -1.0 : 0.0);
    double HC = DIR * std::fabs(H);
    const double TOL20 = store(Ext{TOL} / 20);
    for (;;) {
        const double TSAVE = TI;
        for (int i = 1; i <= NEQ; ++i) {
            YSAVE[i] = Y[i];
        }
        deriv(TI, Y, FK[1]);
        if (!(std::fabs(HC) >= 1E-10)) {
            return;
        }
        const double ERRMAX = trial_step(deriv, NEQ, HC, TSAVE, YSAVE, FK, TOL, Y, TI);
        const double HSAVE = HC;
        HC = scaled_step(HSAVE, TOL20 / Ext{ERRMAX});
        const auto back_to_start = [&] {
            TI = TSAVE;
            for (int i = 1; i <= NEQ; ++i) {
                Y[i] = YSAVE[i];
            }
        };
        if (!std::isfinite(ERRMAX) || !std::isfinite(HC)) {
            back_to_start();
            return;
        }
        if (TOL < ERRMAX) {
            back_to_start();
            continue;
        }
        TI = store(TSAVE + Ext{HSAVE});
        on_accept(TI, Y);
        const Ext rest = Ext{TF} - TI;
        if (std::fabs(Ext{HC}) > std::fabs(rest)) {
            HC = store(rest);
        }
    }
}

}  // namespace integrate
