#include "model/libration.hpp"

#include <cmath>

#include "arith/extended.hpp"

namespace model {

namespace {

using arith::Ext;
using arith::store;

// Newton's method on the collinear equation from x0, within one of the three intervals that the
// primaries cut the axis into (the equation has one root in each). Stops when the step no longer
// moves x, or when x returns to the value before last (a two-cycle one unit apart); 100 steps are
// far more than the quadratic convergence from these starting points needs.
double collinear_root(double x0, double MU) {
    const Ext mu = MU;
    double x = x0;
    double before = x0;
    for (int step = 0; step < 100; ++step) {
        const double d1 = store(Ext{x} + mu);
        const double d2 = store((Ext{x} - 1) + mu);
        const double c1 = store((Ext{d1} * d1) * std::fabs(d1));  // |d1|^3
        const double c2 = store((Ext{d2} * d2) * std::fabs(d2));
        const Ext f = (Ext{x} - ((1 - mu) * d1) / c1) - (mu * d2) / c2;
        const Ext slope = (1 + (2 * (1 - mu)) / c1) + (2 * mu) / c2;
        const double next = store(Ext{x} - f / slope);
        if (next == x || next == before) {
            return next;
        }
        before = x;
        x = next;
    }
    return x;
}

// The cube root of a > 0 by Newton's method in doubles, which every platform rounds alike.
double cube_root(double a) {
    double r = a < 1.0 ? 1.0 : a;
    for (int step = 0; step < 200; ++step) {
        const double next = (2.0 * r + a / (r * r)) / 3.0;
        if (next >= r) {  // past the root the iteration no longer falls
            return r;
        }
        r = next;
    }
    return r;
}

}  // namespace

std::array<LibrationPoint, 5> libration_points(double MU) {
    // The classical first approximations: the Hill radius r = (MU / 3)^(1/3) about the second
    // primary for L1 and L2, and -1 - 5 MU / 12 for L3.
    const double hill = cube_root(MU / 3.0);
    const double moon = store(1 - Ext{MU});
    const double L1 = collinear_root(store(Ext{moon} - hill), MU);
    const double L2 = collinear_root(store(Ext{moon} + hill), MU);
    const double L3 = collinear_root(store(-1 - (5 * Ext{MU}) / 12), MU);
    // sqrt(3) / 2 as the correctly rounded double.
    constexpr double kHalfRoot3 = 0.8660254037844386;
    const double apex_x = store(Ext{0.5} - MU);
    return {{{L1, 0.0}, {L2, 0.0}, {L3, 0.0}, {apex_x, kHalfRoot3}, {apex_x, -kHalfRoot3}}};
}

}  // namespace model
