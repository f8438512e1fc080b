#pragma once
// Runge-Kutta-Fehlberg 4(5): the coefficient tables, filled once per program run, and the trial
// step, which forms the five further stages, the fifth-order solution and the scaled error
// measure ERRMAX of one step. Whether the step is kept, and how long the next one is, the driver
// decides (rkf45_loop.hpp). The trial step takes the derivative as a parameter so that tests can
// count its calls; the program passes model::DERIV.

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>

#include "arith/extended.hpp"
#include "model/deriv.hpp"

namespace integrate {

// Indices as in the tableau; index 0 of every dimension is never used.
inline constexpr int kStages = 6;
using Nodes = std::array<double, kStages + 1>;
using Coupling = std::array<std::array<double, kStages>, kStages + 1>;

// Stage derivatives: FK[k][i] is component i of the derivative at stage k.
template <class St>
using StagesOf = std::array<St, kStages + 1>;
using Stages = StagesOf<model::State>;

// Program-wide tables, all 0 until fill_tables() runs; the driver fills them on its first call.
extern Nodes ALPHA;
extern Coupling BETA;
extern Nodes C5;
extern Nodes CE;
extern std::int16_t TABINIT;

// Stores the coefficients and sets TABINIT to 1.
void fill_tables();

// Any callable with DERIV's signature.
template <class D, class St = model::State>
concept Derivative = requires(D d, const double& t, const St& y, St& yp) {
    d(t, y, yp);
};

// The number of components: an int, or std::integral_constant<int, 4> where the loops over the
// components should unroll.
template <class N>
concept Count = std::convertible_to<N, int>;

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

// One trial step of signed size HC from (TSAVE, YSAVE), with FK[1] the derivative at the start.
// Fills FK[2..6], leaves the fifth-order solution in Y and the time of stage 6 in T (which holds
// each stage's time in turn, as Y its state, while the step is formed), and yields
// ERRMAX = |HC| * max_i |error estimate_i| / max(|Y_i|, TOL) + 1E-20, or NaN where a component's
// new value or error ratio is not finite, so that such a step is never accepted (a NaN ratio
// would lose every comparison and drop out of the maximum).
//
// The tableau is read by columns: once the derivative of stage j is known, its column of BETA
// and C5 joins the sums of every later stage and of the solution. Each sum still takes its terms
// in increasing order of the stage, rounded to double after each addition, as a row would; but
// only the last term of a stage lies between one derivative call and the next, and the processor
// forms the other sums while the derivative is being evaluated.
template <class D, Count N, class St>
requires Derivative<D, St>
[[gnu::always_inline]] inline StepError trial_step_error(D&& deriv, N NEQ, double HC, double TSAVE,
                                                         const St& YSAVE, StagesOf<St>& FK,
                                                         double TOL, St& Y, double& T) {
    using arith::Ext;
    using arith::store;
    // S[k]: the sum of stage k being formed; S[1] that of the fifth-order solution.
    StagesOf<St> S{};
    const auto add = [&](St& sum, const St& F, double weight) {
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

    // The last stage's terms: the fifth-order solution and the error measure.
    const St& F6 = FK[kStages];
    double ERRMAX = 0.0;
    double estimate = 0.0;
    for (int i = 1; i <= NEQ; ++i) {
        const double y_estimate = (YSAVE[i] + HC * S[1][i]) + (HC * C5[kStages]) * F6[i];
        S[1][i] = store(Ext{S[1][i]} + Ext{F6[i]} * Ext{C5[kStages]});
        Y[i] = store(Ext{YSAVE[i]} + Ext{HC} * Ext{S[1][i]});
        double s = std::fabs(Y[i]);
        if (TOL > s) {
            s = TOL;
        }
        const Ext sum = Ext{FK[1][i]} * CE[1] + Ext{FK[3][i]} * CE[3] + Ext{FK[4][i]} * CE[4] +
                        Ext{FK[5][i]} * CE[5] + Ext{F6[i]} * CE[6];
        const double e = store(arith::fabs(sum) / s);
        const double s_estimate = TOL > std::fabs(y_estimate) ? TOL : std::fabs(y_estimate);
        const double e_estimate = std::fabs(store(sum)) / s_estimate;
        if (!std::isfinite(e) || !std::isfinite(Y[i])) {
            return {NAN, NAN};
        }
        if (ERRMAX < e) {
            ERRMAX = e;
        }
        if (estimate < e_estimate) {
            estimate = e_estimate;
        }
    }
    return {store(arith::fabs(Ext{HC}) * ERRMAX + 1E-20), std::fabs(HC) * estimate + 1E-20};
}

// The trial step above, ERRMAX alone.
template <Derivative D, Count N>
[[gnu::always_inline]] inline double trial_step(D&& deriv, N NEQ, double HC, double TSAVE,
                                                const model::State& YSAVE, Stages& FK, double TOL,
                                                model::State& Y, double& T) {
    return trial_step_error(deriv, NEQ, HC, TSAVE, YSAVE, FK, TOL, Y, T).ERRMAX;
}

}  // namespace integrate
