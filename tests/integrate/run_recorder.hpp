#pragma once
// A whole RKF45 run as the tests see it: every accepted point, every derivative evaluation and
// the start of every attempted step (the driver's first evaluation of each pass).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "integrate/driver.hpp"
#include "model/builtin_cases.hpp"
#include "model/deriv.hpp"

namespace integrate_test {

struct Point {
    double t;
    model::State Y;
};

struct Case {
    double mu;
    double x, vy;  // start on the x axis moving across it
    double TF;
};

inline constexpr Case case_of(int SEL) {
    const model::BuiltinCase& c = model::kBuiltinCases[SEL - 1];
    return {c.MU, c.x, c.ydot, c.TF};
}
inline constexpr Case kCase1 = case_of(1);
inline constexpr Case kCase2 = case_of(2);
inline constexpr Case kCase3 = case_of(3);

// All four components are numbers.
inline bool finite_state(const model::State& Y) {
    return std::isfinite(Y[1]) && std::isfinite(Y[2]) && std::isfinite(Y[3]) && std::isfinite(Y[4]);
}

// Far more points than any run of the tests makes: a run that gets there would never end.
inline constexpr std::size_t kMaxPoints = 1'000'000;

struct Recorded {
    model::State start{};
    double TI = 0;
    model::State Y{};
    std::vector<Point> accepted;
    std::vector<double> attempt_starts;  // TI at each attempted step, and at the final stop test
    long evaluations = 0;

    long attempts() const { return (evaluations - 1) / 6; }
    long rejected() const { return attempts() - static_cast<long>(accepted.size()); }
};

inline Recorded run(double mu, const model::State& start, double TI, double TF, double H,
                    double TOL) {
    model::MU = mu;
    Recorded r;
    r.start = start;
    r.Y = start;
    r.TI = TI;
    const auto counted = [&r](const double& T, const model::State& Y, model::State& YP) {
        if (r.evaluations % 6 == 0) {
            r.attempt_starts.push_back(T);
        }
        ++r.evaluations;
        model::DERIV(T, Y, YP);
    };
    const std::int16_t NEQ = 4;
    integrate::drive(counted, NEQ, r.TI, TF, H, TOL, r.Y, [&r](double t, const model::State& Y) {
        if (r.accepted.size() == kMaxPoints) {
            throw std::runtime_error("run does not end");
        }
        r.accepted.push_back({t, Y});
        return true;
    });
    return r;
}

inline model::State start_of(const Case& c) {
    return model::State{0, c.x, 0, 0, c.vy};
}

inline Recorded run(const Case& c, double TF, double H = 0.01, double TOL = 1e-8) {
    return run(c.mu, start_of(c), 0.0, TF, H, TOL);
}

inline Recorded run(const Case& c) {
    return run(c, c.TF);
}

}  // namespace integrate_test
