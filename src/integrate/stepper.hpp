#pragma once
// The stepper of RKF45: one Fehlberg 4(5) trial step, which forms the five further stages, the
// fifth-order solution and each component's error estimate, which the error norm turns into
// ERRMAX. Whether the step is kept, and how long the next one is, the controller decides
// (controller.hpp); the driver runs the loop (driver.hpp). The trial step takes the derivative as
// a parameter so that tests can count its calls; the program passes model::DERIV.

#include <cmath>
#include <concepts>

#include "arith/extended.hpp"
#include "integrate/error_norm.hpp"
#include "integrate/fehlberg.hpp"
#include "model/deriv.hpp"

namespace integrate {

// Any callable with DERIV's signature.
template <class D>
concept Derivative = requires(D d, const double& t, const model::State& y, model::State& yp) {
    d(t, y, yp);
};

// The number of components: an int, or std::integral_constant<int, 4> where the loops over the
// components should unroll.
template <class N>
concept Count = std::convertible_to<N, int>;

// One trial step of signed size HC from (TSAVE, YSAVE), with FK[1] the derivative at the start.
// Fills FK[2..6], leaves the fifth-order solution in Y and the time of stage 6 in T (which holds
// each stage's time in turn, as Y its state, while the step is formed), and yields
// ERRMAX with its estimate from the error norm (error_norm.hpp).
//
// The tableau is read by columns: once the derivative of stage j is known, its column of BETA
// and C5 joins the sums of every later stage and of the solution. Each sum still takes its terms
// in increasing order of the stage, rounded to double after each addition, as a row would; but
// only the last term of a stage lies between one derivative call and the next, and the processor
// forms the other sums while the derivative is being evaluated.
template <Derivative D, Count N>
[[gnu::always_inline]] inline StepError trial_step_error(D&& deriv, N NEQ, double HC, double TSAVE,
                                                         const model::State& YSAVE, Stages& FK,
                                                         double TOL, model::State& Y, double& T) {
    using arith::Ext;
    using arith::store;
    // S[k]: the sum of stage k being formed; S[1] that of the fifth-order solution.
    Stages S{};
    const auto add = [&](model::State& sum, const model::State& F, double weight) {
        for (int i = 1; i <= NEQ; ++i) {
            sum[i] = store(Ext{sum[i]} + Ext{F[i]} * Ext{weight});
        }
    };
    for (int j = 1; j < kStages; ++j) {
        add(S[1], FK[j], C5[j]);
        // Stage j + 1 is complete: its state, its time, its derivative.
        add(S[j + 1], FK[j], BETA[j + 1][j]);
        for (int i = 1; i <= NEQ; ++i) {
            Y[i] = store(Ext{YSAVE[i]} + Ext{HC} * Ext{S[j + 1][i]});
        }
        for (int k = j + 2; k <= kStages; ++k) {
            add(S[k], FK[j], BETA[k][j]);
        }
        T = store(Ext{TSAVE} + Ext{HC} * Ext{ALPHA[j + 1]});
        deriv(T, Y, FK[j + 1]);
    }

    // The last stage's terms: the fifth-order solution and each component's error, measured as
    // the error norm says (error_norm.hpp).
    const model::State& F6 = FK[kStages];
    double ERRMAX = 0.0;  // the largest ratio until the end
    double estimate = 0.0;
    for (int i = 1; i <= NEQ; ++i) {
        const double y_estimate = (YSAVE[i] + HC * S[1][i]) + (HC * C5[kStages]) * F6[i];
        S[1][i] = store(Ext{S[1][i]} + Ext{F6[i]} * Ext{C5[kStages]});
        Y[i] = store(Ext{YSAVE[i]} + Ext{HC} * Ext{S[1][i]});
        const double s = error_scale(Y[i], TOL);
        const Ext error = Ext{FK[1][i]} * CE[1] + Ext{FK[3][i]} * CE[3] + Ext{FK[4][i]} * CE[4] +
                          Ext{FK[5][i]} * CE[5] + Ext{F6[i]} * CE[6];
        const double e = error_ratio(error, s);
        const double e_estimate = error_ratio_estimate(error, y_estimate, TOL);
        if (!std::isfinite(e) || !std::isfinite(Y[i])) {
            return no_measure();
        }
        if (ERRMAX < e) {
            ERRMAX = e;
        }
        if (estimate < e_estimate) {
            estimate = e_estimate;
        }
    }
    return error_measure(HC, ERRMAX, estimate);
}

// The trial step above, ERRMAX alone.
template <Derivative D, Count N>
[[gnu::always_inline]] inline double trial_step(D&& deriv, N NEQ, double HC, double TSAVE,
                                                const model::State& YSAVE, Stages& FK, double TOL,
                                                model::State& Y, double& T) {
    return trial_step_error(deriv, NEQ, HC, TSAVE, YSAVE, FK, TOL, Y, T).ERRMAX;
}

}  // namespace integrate
