#pragma once
// An integration of the restricted problem that shares nothing with the program's: GSL's
// Runge-Kutta-Prince-Dormand 8(9) in plain doubles at a much stricter tolerance, for checking the
// orbits the program finds.

#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>

#include <array>
#include <cmath>

namespace orbits_test {

using Flow = std::array<double, 4>;  // x, xdot, y, ydot

inline int equations(double, const double u[], double du[], void* params) {
    const double mu = *static_cast<const double*>(params);
    const double d1 = u[0] + mu, d2 = u[0] - 1 + mu;
    const double r1 = std::sqrt(d1 * d1 + u[2] * u[2]);
    const double r2 = std::sqrt(d2 * d2 + u[2] * u[2]);
    const double c1 = (1 - mu) / (r1 * r1 * r1), c2 = mu / (r2 * r2 * r2);
    du[0] = u[1];
    du[1] = 2 * u[3] + u[0] - c1 * d1 - c2 * d2;
    du[2] = u[3];
    du[3] = -2 * u[1] + u[2] - c1 * u[2] - c2 * u[2];
    return GSL_SUCCESS;
}

// The state at time t from (x0, 0) with velocity (0, ydot0); ok false when GSL gave up.
inline Flow flow(double mu, double x0, double ydot0, double t, bool& ok) {
    gsl_odeiv2_system system{equations, nullptr, 4, &mu};
    gsl_odeiv2_driver* driver =
        gsl_odeiv2_driver_alloc_y_new(&system, gsl_odeiv2_step_rk8pd, 1E-4, 1E-14, 1E-14);
    gsl_odeiv2_driver_set_nmax(driver, 1000000);
    double u[4] = {x0, 0, 0, ydot0};
    double time = 0;
    ok = gsl_odeiv2_driver_apply(driver, &time, t, u) == GSL_SUCCESS;
    gsl_odeiv2_driver_free(driver);
    return {u[0], u[1], u[2], u[3]};
}

// C from the start in long double.
inline double jacobi_of_start(double mu, double x0, double ydot0) {
    const long double m = mu, x = x0, v = ydot0;
    const long double r1 = std::fabs(x + m), r2 = std::fabs(x - 1 + m);
    return static_cast<double>(x * x + 2 * (1 - m) / r1 + 2 * m / r2 - v * v);
}

}  // namespace orbits_test
