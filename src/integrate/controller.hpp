#pragma once
// The step-size controller of RKF45: the first step's size and direction, whether a trial step is
// kept, the next step's size from its ERRMAX (the exact power of exact_power/step_factor.hpp, with
// no floor, ceiling or safety factor besides TOL / 20), the clip at TF, and the size below which
// the run ends. The driver (driver.hpp) asks it at each pass.

#include <cmath>

#include "arith/extended.hpp"
#include "integrate/exact_power/step_factor.hpp"

namespace integrate {

// The run ends before a step shorter than this in magnitude.
inline constexpr double kLeastStep = 1E-10;

[[nodiscard]] inline bool too_short(double HC) {
    return !(std::fabs(HC) >= kLeastStep);
}

// |H| towards TF, or 0 when TF is TI.
[[nodiscard]] inline double first_step(const double& TI, const double& TF, const double& H) {
    const arith::Ext span = arith::Ext{TF} - arith::Ext{TI};
    const double DIR = span > arith::Ext{0.0} ? 1.0 : (span < arith::Ext{0.0} ? -1.0 : 0.0);
    return DIR * std::fabs(H);
}

// TOL / 20: the error the next step size aims at.
[[nodiscard]] inline double aimed_error(double TOL) {
    return arith::store(arith::Ext{TOL} / arith::Ext{20.0});
}

[[nodiscard]] inline bool accepts(double ERRMAX, double TOL) {
    return !(TOL < ERRMAX);
}

// The step-size update: HC = HSAVE * (TOL20 / ERRMAX)^(1/5), from HSAVE, TOL20, ERRMAX and the
// trial step's estimate of it.
struct ScaledStep {
    double operator()(double HSAVE, double TOL20, double ERRMAX, double estimate) const {
        return exact_power::scaled_step(HSAVE, TOL20, ERRMAX, estimate);
    }
};

// HC, or the rest of the way from TI to TF where HC would pass TF, or where it points away from
// TF, which only a first step beyond TF can leave behind, and which would run on for ever.
[[nodiscard]] inline double clipped_to_end(double HC, double TI, double TF) {
    const arith::Ext rest = arith::Ext{TF} - TI;
    if (arith::fabs(arith::Ext{HC}) > arith::fabs(rest) ||
        std::signbit(HC) != arith::signbit(rest)) {
        return arith::store(rest);
    }
    return HC;
}

}  // namespace integrate
