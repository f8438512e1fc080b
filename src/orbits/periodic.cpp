// Correction of symmetric periodic orbits. The run to the crossing counts the sign changes of y
// at the accepted points; the crossing aimed at lies within the last accepted step, and its time
// is found by Newton's method on that step's length, each iterate one Fehlberg step from the
// step's start. A shorter step from an accepted start errs less than the accepted one did, so the
// crossing has the run's accuracy; and the step is a polynomial in its length, so the iteration
// settles to the last bit, where the driver's 1E-10 floor on step sizes would stop it short.

#include "orbits/periodic.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "arith/extended.hpp"
#include "integrate/fehlberg.hpp"
#include "integrate/rkf45.hpp"
#include "integrate/stepper.hpp"
#include "model/jacobi.hpp"

namespace orbits {

namespace {

using arith::Ext;
using arith::store;
using model::phi_index;
using model::VariationalState;

constexpr std::int16_t kEquations = 20;
constexpr int kTimeIterations = 16;  // each halves the error's exponent; 6 nearly always do

// Sets model::MU for one computation and puts the old value back.
class MassRatio {
  public:
    explicit MassRatio(double mu) : saved_(model::MU) { model::MU = mu; }
    ~MassRatio() { model::MU = saved_; }
    MassRatio(const MassRatio&) = delete;
    MassRatio& operator=(const MassRatio&) = delete;

  private:
    double saved_;
};

std::string ordinal(int k) {
    const int last = k % 10;
    const bool teen = k % 100 >= 11 && k % 100 <= 13;
    const char* suffix = teen        ? "th"
                         : last == 1 ? "st"
                         : last == 2 ? "nd"
                         : last == 3 ? "rd"
                                     : "th";
    return std::to_string(k) + suffix;
}

// "2nd crossing of y = 0", or "crossing of y = 0 nearest t = 2.67".
std::string aim_noun(const Aim& aim) {
    if (aim.half_period > 0) {
        return "crossing of y = 0 nearest t = " + number(aim.half_period);
    }
    return ordinal(aim.crossing) + " crossing of y = 0";
}

std::string start_text(double x0, double ydot0) {
    return "x0 = " + number(x0) + ", ydot0 = " + number(ydot0);
}

double distance(double dx, double y) {
    return store(arith::sqrt(Ext{dx} * dx + Ext{y} * y));
}

// The Fehlberg step of length h from (tb, Yb), FK[1] its derivative there, into Y.
void step_from(double tb, const VariationalState& Yb, integrate::StagesOf<VariationalState>& FK,
               double h, const Settings& settings, VariationalState& Y) {
    double T = tb;
    integrate::trial_step_error(model::variational_deriv, int{kEquations}, h, tb, Yb, FK,
                                settings.TOL, Y, T);
}

// The point of the crossing within the accepted step from (tb, Yb) to (ta, Ya).
void refine(double tb, const VariationalState& Yb, double ta, const VariationalState& Ya,
            const Settings& settings, Crossing& out) {
    if (integrate::TABINIT == 0) {
        integrate::fill_tables();
    }
    if (Ya[3] == 0.0) {
        out.t = ta;
        out.Y = Ya;
        return;
    }
    integrate::StagesOf<VariationalState> FK{};
    model::variational_deriv(tb, Yb, FK[1]);
    const double span = store(Ext{ta} - tb);
    // The secant through the step's ends to start from.
    double h = store(Ext{span} * (Ext{Yb[3]} / (Ext{Yb[3]} - Ya[3])));
    double best_h = span;
    VariationalState best = Ya;
    double last_change = std::numeric_limits<double>::infinity();
    VariationalState Y{};
    for (int i = 0; i < kTimeIterations; ++i) {
        step_from(tb, Yb, FK, h, settings, Y);
        if (!std::isfinite(Y[3])) {
            break;
        }
        if (std::fabs(Y[3]) <= std::fabs(best[3])) {
            best_h = h;
            best = Y;
        }
        if (Y[3] == 0.0 || Y[4] == 0.0) {
            break;
        }
        const double next = store(Ext{h} - Ext{Y[3]} / Y[4]);
        const double change = std::fabs(store(Ext{next} - h));
        // Once the change stops shrinking, rounding decides it: the best point so far stands.
        if (change == 0.0 || !(change < last_change)) {
            break;
        }
        last_change = change;
        h = next;
    }
    out.t = store(Ext{tb} + best_h);
    out.Y = best;
}

}  // namespace

std::string_view status_name(Status status) {
    switch (status) {
        case Status::converged:
            return "converged";
        case Status::invalid_start:
            return "invalid start";
        case Status::collision:
            return "collision";
        case Status::no_crossing:
            return "no crossing";
        case Status::integration_stopped:
            return "integration stopped";
        case Status::singular:
            return "singular";
        case Status::diverged:
            return "diverged";
        case Status::stalled:
            return "stalled";
        case Status::turning_point:
            return "turning point";
        case Status::jacobi_bound:
            return "Jacobi bound";
    }
    return "unknown";
}

std::string number(double value, int digits) {
    char text[64];
#if defined(__cpp_lib_to_chars)
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    return error == std::errc{} ? std::string(text, end) : std::string("?");
#else
    // Without floating-point to_chars (emscripten's C++ library) its C library's printf, exact to
    // every digit too, gives the same text: the program never changes LC_NUMERIC.
    const int length = std::snprintf(text, sizeof text, "%.*g", digits, value);
    return length > 0 && length < static_cast<int>(sizeof text) ? std::string(text, length)
                                                                : std::string("?");
#endif
}

Crossing find_crossing(double MU, double x0, double ydot0, const Aim& aim,
                       const Settings& settings) {
    const MassRatio mass_ratio(MU);
    Crossing out;
    const std::string what = start_text(x0, ydot0);
    if (!(MU > 0.0 && MU <= 0.5)) {
        out.status = Status::invalid_start;
        out.message = "no orbit for the mass ratio MU = " + number(MU) + ", outside (0, 0.5]";
        return out;
    }
    if (!std::isfinite(x0) || !std::isfinite(ydot0)) {
        out.status = Status::invalid_start;
        out.message = "no orbit from " + what + ", which is not a finite start";
        return out;
    }
    if (aim.half_period > 0 ? !std::isfinite(aim.half_period) : aim.crossing < 1) {
        out.status = Status::invalid_start;
        out.message = aim.half_period > 0
                          ? "no crossing of y = 0 nearest t = " + number(aim.half_period)
                          : "no crossing of y = 0 numbered " + std::to_string(aim.crossing) +
                                ": they count from 1";
        return out;
    }
    const auto too_near = [&](double x, double y, double& r1, double& r2) {
        r1 = distance(store(Ext{x} + MU), y);
        r2 = distance(store((Ext{x} - 1) + MU), y);
        return r1 < settings.collision_radius || r2 < settings.collision_radius;
    };
    double r1 = 0;
    double r2 = 0;
    if (too_near(x0, 0.0, r1, r2)) {
        out.status = Status::invalid_start;
        out.message = "the start " + what + " lies within " + number(settings.collision_radius) +
                      " of a primary";
        return out;
    }

    VariationalState Y = model::variational_start(model::State{0, x0, 0, 0, ydot0});
    VariationalState prev = Y;
    double prev_t = 0.0;
    int count = 0;
    bool found = false;
    // For an aim at a time: the last crossing before it and the first after, with their steps.
    struct Candidate {
        bool set = false;
        double tb, ta, estimate;
        VariationalState Yb, Ya;
    };
    Candidate before;
    Candidate chosen;
    std::int64_t steps = 0;
    double TI = 0.0;
    const double TF = settings.max_time;
    const integrate::VariationalStep on_accept = [&](double t, const VariationalState& now) {
        if (settings.each_step) {
            settings.each_step();
        }
        ++steps;
        if (too_near(now[1], now[3], r1, r2)) {
            out.status = Status::collision;
            out.message = "the orbit from " + what + " comes within " +
                          number(settings.collision_radius) + " of the " +
                          (r1 < r2 ? "first" : "second") + " primary at t = " + number(t);
            return false;
        }
        const double yb = prev[3];
        const double ya = now[3];
        if ((yb < 0 && ya >= 0) || (yb > 0 && ya <= 0)) {
            ++count;
            const Candidate c{
                true, prev_t,
                t,    store(Ext{prev_t} + (Ext{t} - prev_t) * (Ext{yb} / (Ext{yb} - ya))),
                prev, now};
            if (aim.half_period > 0) {
                if (c.estimate < aim.half_period) {
                    before = c;
                } else {
                    const bool after_nearer =
                        !before.set || store(Ext{c.estimate} - aim.half_period) <
                                           store(Ext{aim.half_period} - before.estimate);
                    chosen = after_nearer ? c : before;
                    found = true;
                    return false;
                }
            } else if (count == aim.crossing) {
                chosen = c;
                found = true;
                return false;
            }
        }
        prev = now;
        prev_t = t;
        if (steps >= settings.max_steps) {
            out.status = Status::no_crossing;
            out.message = "no " + aim_noun(aim) + " from " + what + " within " +
                          std::to_string(settings.max_steps) + " steps";
            return false;
        }
        return true;
    };
    integrate::RKF45(kEquations, TI, TF, settings.H, settings.TOL, Y, on_accept);
    out.steps = steps;
    if (out.status != Status::converged) {
        return out;
    }
    if (!found && aim.half_period > 0 && before.set) {
        chosen = before;  // the run ended after the last crossing before the time aimed at
        found = TI >= TF;
    }
    if (!found) {
        if (TI >= TF) {
            out.status = Status::no_crossing;
            out.message = "no " + aim_noun(aim) + " from " + what + " before t = " + number(TF);
        } else {
            out.status = Status::integration_stopped;
            out.message = "the integration from " + what + " stopped at t = " + number(TI) +
                          " before the " + aim_noun(aim);
        }
        return out;
    }
    refine(chosen.tb, chosen.Yb, chosen.ta, chosen.Ya, settings, out);
    return out;
}

Matrix phi_of(const VariationalState& Y) {
    Matrix m{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = Y[phi_index(r, c)];
        }
    }
    return m;
}

Slopes residual_slopes(const VariationalState& Y) {
    VariationalState YP{};
    model::variational_deriv(0.0, Y, YP);
    // The crossing time moves by -(dy / dstart) / ydot, and xdot with it at the rate xddot.
    const double ratio = store(Ext{YP[2]} / Y[4]);
    const auto slope = [&](int col) {
        return store(Ext{Y[phi_index(1, col)]} - Ext{ratio} * Y[phi_index(2, col)]);
    };
    return {slope(0), slope(3)};
}

double monodromy_trace(const Matrix& half) {
    // The symplectic form in (x, xdot, y, ydot): with momenta xdot - y and ydot + x,
    // omega(u, v) = x_u xdot_v - xdot_u x_v + y_u ydot_v - ydot_u y_v + 2 (y_u x_v - x_u y_v),
    // so that Phi^T W Phi = W and Phi^-1 = W^-1 Phi^T W.
    constexpr Matrix W{{{0, 1, -2, 0}, {-1, 0, 0, 0}, {2, 0, 0, 1}, {0, 0, -1, 0}}};
    constexpr Matrix W_inverse{{{0, -1, 0, 0}, {1, 0, 0, -2}, {0, 0, 0, -1}, {0, 2, 1, 0}}};
    constexpr std::array<double, 4> R{1, -1, -1, 1};
    const auto product = [](const Matrix& a, const Matrix& b) {
        Matrix p{};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                p[r][c] = store(
                    ((Ext{a[r][0]} * b[0][c] + Ext{a[r][1]} * b[1][c]) + Ext{a[r][2]} * b[2][c]) +
                    Ext{a[r][3]} * b[3][c]);
            }
        }
        return p;
    };
    Matrix transposed{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            transposed[r][c] = half[c][r];
        }
    }
    const Matrix inverse = product(product(W_inverse, transposed), W);
    // trace(R B R Phi) = sum over i, k of R_i R_k B_ik Phi_ki.
    Ext sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            sum = sum + (Ext{R[i] * R[k]} * inverse[i][k]) * half[k][i];
        }
    }
    return store(sum);
}

double stability_index(double trace) {
    const double half = store(arith::fabs(Ext{trace} - 2) / 2);
    return half > 1.0 ? half : 1.0;
}

namespace {

// Newton's method from (x0, ydot0): on ydot0 alone, or on both under the arclength condition.
Orbit newton(double MU, double x0, double ydot0, const Arclength* arc, const Aim& aim,
             const Settings& settings) {
    Orbit orbit;
    double previous = std::numeric_limits<double>::infinity();
    int growing = 0;
    int not_falling = 0;
    for (int iteration = 0;; ++iteration) {
        orbit.x0 = x0;
        orbit.ydot0 = ydot0;
        orbit.iterations = iteration;
        const Crossing crossing = find_crossing(MU, x0, ydot0, aim, settings);
        if (crossing.status != Status::converged) {
            orbit.status = crossing.status;
            orbit.message = crossing.message;
            return orbit;
        }
        const MassRatio mass_ratio(MU);
        const double F = crossing.Y[2];
        const double G = arc == nullptr ? 0.0
                                        : store((Ext{arc->tx} * (Ext{x0} - arc->x0_from) +
                                                 Ext{arc->ty} * (Ext{ydot0} - arc->ydot0_from)) -
                                                arc->ds);
        orbit.residual = std::fabs(F);
        orbit.slopes = residual_slopes(crossing.Y);
        orbit.half_phi = phi_of(crossing.Y);
        orbit.half_period = crossing.t;
        if (orbit.residual <= settings.residual_bound &&
            (arc == nullptr || std::fabs(G) <= settings.residual_bound)) {
            orbit.status = Status::converged;
            orbit.period = store(2 * Ext{crossing.t});
            orbit.C = model::jacobi_constant(model::State{0, x0, 0, 0, ydot0}, MU);
            orbit.trace = monodromy_trace(orbit.half_phi);
            orbit.nu = stability_index(orbit.trace);
            orbit.message = figures_line(orbit);
            return orbit;
        }
        const std::string where =
            " from " + start_text(x0, ydot0) + " (residual " + number(orbit.residual, 3) + ")";
        const std::string after =
            " after " + std::to_string(iteration) + (iteration == 1 ? " iteration" : " iterations");
        const double size = std::fmax(orbit.residual, std::fabs(G));
        if (size > previous) {
            ++growing;
        } else {
            growing = 0;
        }
        if (!(size < store(Ext{previous} / 2))) {
            ++not_falling;
        }
        previous = size;
        if (growing >= 2) {
            orbit.status = Status::diverged;
            orbit.message = "Newton's method diverged" + after + where;
            return orbit;
        }
        if (iteration >= settings.max_iterations) {
            orbit.status = Status::stalled;
            orbit.message = "Newton's method did not close the orbit" + after + where;
            return orbit;
        }
        if (not_falling >= 4) {
            orbit.status = Status::stalled;
            orbit.message = "Newton's method stalled" + after + where;
            return orbit;
        }
        const Slopes s = orbit.slopes;
        double dx = 0.0;
        double dv = 0.0;
        if (arc == nullptr) {
            dv = store(-Ext{F} / s.ydot0);
        } else {
            // [s.x0 s.ydot0; tx ty] (dx, dv) = -(F, G), by Cramer's rule.
            const double det = store(Ext{s.x0} * arc->ty - Ext{s.ydot0} * arc->tx);
            dx = store((Ext{G} * s.ydot0 - Ext{F} * arc->ty) / det);
            dv = store((Ext{F} * arc->tx - Ext{G} * s.x0) / det);
        }
        if (!std::isfinite(dx) || !std::isfinite(dv)) {
            orbit.status = Status::singular;
            orbit.message = "the residual does not change with the start" + after + where;
            return orbit;
        }
        if (std::fabs(dx) > settings.max_change || std::fabs(dv) > settings.max_change) {
            orbit.status = Status::diverged;
            orbit.message = "Newton's method diverged" + after + ": a step of " +
                            number(std::fmax(std::fabs(dx), std::fabs(dv)), 3) + where;
            return orbit;
        }
        x0 = store(Ext{x0} + dx);
        ydot0 = store(Ext{ydot0} + dv);
    }
}

}  // namespace

Orbit correct(double MU, double x0, double ydot0, const Aim& aim, const Settings& settings) {
    return newton(MU, x0, ydot0, nullptr, aim, settings);
}

Orbit correct_on_arc(double MU, double x0, double ydot0, const Arclength& arc, const Aim& aim,
                     const Settings& settings) {
    return newton(MU, x0, ydot0, &arc, aim, settings);
}

std::string figures_line(const Orbit& orbit) {
    return start_text(orbit.x0, orbit.ydot0) + ", period = " + number(orbit.period) +
           ", C = " + number(orbit.C) + ", nu = " + number(orbit.nu, 6) + ", " +
           std::to_string(orbit.iterations) +
           (orbit.iterations == 1 ? " iteration, residual " : " iterations, residual ") +
           number(orbit.residual, 3);
}

}  // namespace orbits
