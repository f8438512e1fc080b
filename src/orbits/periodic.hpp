#pragma once
// Symmetric periodic orbits of the restricted problem, found rather than given. An orbit that
// starts on the x axis moving across it, (x0, 0) with velocity (0, ydot0), and crosses the axis
// again at right angles (xdot = 0 there) is periodic by the mirror symmetry of the equations
// (x, y, xdot, ydot, t) -> (x, -y, -xdot, ydot, -t): its period is twice the time of that
// crossing. Correction is Newton's method on ydot0 with x0 held, each iteration one run of RKF45
// on the motion with its state transition matrix up to the crossing aimed at.
//
// Everything runs in the program's arithmetic, so every platform finds the same doubles. Nothing
// here throws or waits without a bound: every way of failing is a Status and one line of text.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/deriv.hpp"
#include "model/variational.hpp"

namespace orbits {

// What a correction or a family came to; the numbers are the program's own, for callers that
// pass them on (an exit status, a report field).
enum class Status : int {
    converged = 0,
    invalid_start = 1,        // not finite, on a primary, MU outside (0, 1/2], no crossing aimed at
    collision = 2,            // came within the collision radius of a primary
    no_crossing = 3,          // the crossing aimed at not reached within the bound of time or steps
    integration_stopped = 4,  // RKF45 ended short of the crossing away from the primaries
    singular = 5,             // the residual does not depend on the start: no Newton step
    diverged = 6,             // a Newton step too long, or the residual growing
    stalled = 7,              // the residual stopped falling, or too many iterations
    turning_point = 8,        // a family that no shorter step carries on
    jacobi_bound = 9,         // a family whose next member's C is outside the bounds given
};

// A short name for each status: "converged", "collision", ...
std::string_view status_name(Status status);

// The crossing of y = 0 aimed at: the k-th after the start, or, where half_period > 0, the one
// nearest that time.
struct Aim {
    int crossing = 1;
    double half_period = 0.0;
};

struct Settings {
    double TOL = 1E-12;             // RKF45's tolerance
    double H = 1E-3;                // its first step
    double residual_bound = 1E-10;  // |xdot| at the crossing that counts as closed
    int max_iterations = 20;
    double max_change = 0.5;           // the longest Newton step in the start, else it diverges
    double max_time = 100.0;           // the crossing must come before this time
    std::int64_t max_steps = 1000000;  // accepted steps of one run
    double collision_radius = 1E-3;    // below the Moon's radius in Earth-Moon units
    // Called at every accepted step of every run: the caller's check point (a screen's input
    // polled), which may throw to end the correction at once. The figures never depend on it.
    std::function<void()> each_step{};
};

// A run from the start to the crossing aimed at.
struct Crossing {
    Status status = Status::converged;
    std::string message;  // what went wrong, empty when found
    double t = 0.0;       // the crossing time, to the working precision
    model::VariationalState Y{};
    std::int64_t steps = 0;  // accepted steps of the run
};

// Runs RKF45 on the motion with its state transition matrix from (x0, 0, 0, ydot0) and locates
// the crossing aimed at by Newton steps in time, each one Fehlberg step from the last accepted
// point before it. Sets model::MU to MU.
Crossing find_crossing(double MU, double x0, double ydot0, const Aim& aim,
                       const Settings& settings);

using Matrix = std::array<std::array<double, 4>, 4>;  // rows and columns x, xdot, y, ydot

// The state transition matrix held in Y.
Matrix phi_of(const model::VariationalState& Y);

// How the residual xdot at the crossing moves with x0 and ydot0: the column of Phi for that
// start component, less (xddot / ydot) times the y row, the crossing moving with the start.
struct Slopes {
    double x0;
    double ydot0;
};
Slopes residual_slopes(const model::VariationalState& at_crossing);

// trace(M) of the monodromy matrix M of a symmetric orbit, from the matrix over the half period
// through the symmetry: M = R Phi^-1 R Phi with R = diag(1, -1, -1, 1), and Phi^-1 from the
// symplectic form of the rotating frame, so no inversion.
double monodromy_trace(const Matrix& half);

// The stability index (|lambda| + 1/|lambda|) / 2 of the largest eigenvalue of M, from its trace
// 2 + lambda + 1/lambda: |trace - 2| / 2 for a real pair, 1 on the unit circle.
double stability_index(double trace);

struct Orbit {
    Status status = Status::converged;
    std::string message;  // one line: the figures, or what went wrong
    double x0 = 0.0;
    double ydot0 = 0.0;
    double half_period = 0.0;
    double period = 0.0;
    double C = 0.0;         // the Jacobi constant
    double trace = 0.0;     // of the monodromy matrix
    double nu = 0.0;        // the stability index
    int iterations = 0;     // Newton steps taken
    double residual = 0.0;  // |xdot| at the crossing for the ydot0 given
    Slopes slopes{};        // of the residual at that orbit
    Matrix half_phi{};      // the state transition matrix at the crossing
};

// Corrects ydot0 with x0 held until |xdot| at the crossing is at most settings.residual_bound.
// Sets model::MU to MU.
Orbit correct(double MU, double x0, double ydot0, const Aim& aim, const Settings& settings = {});

// The condition of a pseudo-arclength step: (tx, ty) . (start - from) = ds, with (tx, ty) the
// unit tangent of the family at `from`.
struct Arclength {
    double x0_from;
    double ydot0_from;
    double tx;
    double ty;
    double ds;
};

// Corrects x0 and ydot0 together, on the line of the condition, from the predicted start.
Orbit correct_on_arc(double MU, double x0, double ydot0, const Arclength& arc, const Aim& aim,
                     const Settings& settings = {});

// The figures of a closed orbit as one line.
std::string figures_line(const Orbit& orbit);

// A number as the lines write it: the shortest of up to `digits` significant digits.
std::string number(double value, int digits = 10);

}  // namespace orbits
