// Every run ends. Runs that meet a non-finite number (a start on a primary, a derivative that
// breaks down or overflows mid-run, a step size that overflows) end at their last accepted
// point, with nothing non-finite handed on or left in TI and Y; so do runs whose steps could not
// move TI, and a run whose first step passes TF is brought back to it. Also a callback that
// throws, and one that declines to go on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "integrate/driver.hpp"
#include "integrate/rkf45.hpp"
#include "run_recorder.hpp"

namespace {

using integrate_test::Recorded;
using model::State;

void expect_clean_end(const Recorded& r) {
    EXPECT_TRUE(std::isfinite(r.TI));
    EXPECT_TRUE(integrate_test::finite_state(r.Y));
    for (const auto& p : r.accepted) {
        EXPECT_TRUE(std::isfinite(p.t));
        EXPECT_TRUE(integrate_test::finite_state(p.Y));
    }
    if (r.accepted.empty()) {
        EXPECT_EQ(r.Y, r.start);
    } else {
        EXPECT_EQ(r.accepted.back().t, r.TI);
        EXPECT_EQ(r.accepted.back().Y, r.Y);
    }
}

constexpr double kMu = model::kEarthMoonMU;

// The attraction of the primary is 0 / 0 at the very first evaluation.
TEST(NonFinite, StartOnTheFirstPrimaryEndsAtOnce) {
    for (const double vy : {0.0, 0.5}) {
        const Recorded r = integrate_test::run(kMu, State{0, -kMu, 0, 0, vy}, 0.0, 5.0, 0.01, 1e-8);
        expect_clean_end(r);
        EXPECT_TRUE(r.accepted.empty());
        EXPECT_EQ(r.TI, 0.0);
    }
}

TEST(NonFinite, StartOnTheSecondPrimaryEnds) {
    const Recorded r = integrate_test::run(kMu, State{0, 1 - kMu, 0, 0, 0.1}, 0.0, 5.0, 0.01, 1e-8);
    expect_clean_end(r);
    EXPECT_LT(r.TI, 5.0);
}

// A body falling straight onto a primary: the steps shrink until the run stops short of the
// collision, or a distance reaches 0 and the run ends there.
TEST(NonFinite, FallOntoThePrimaryEnds) {
    const Recorded r = integrate_test::run(0.0, State{0, 0.5, 0, 0, -0.5}, 0.0, 10.0, 0.01, 1e-8);
    expect_clean_end(r);
    EXPECT_LT(r.TI, 10.0);
}

// A derivative that turns to NaN or infinity at t = 0.5.
struct Breaking {
    double value;
    void operator()(const double& T, const State& Y, State& YP) const {
        YP[1] = Y[2];
        YP[2] = T > 0.5 ? value : -Y[1];
    }
};

Recorded run_with(const Breaking& deriv, double H = 0.01, double TF = 2.0) {
    Recorded r;
    r.start = State{0, 1, 0};
    r.Y = r.start;
    const std::int16_t NEQ = 2;
    integrate::drive(deriv, NEQ, r.TI, TF, H, 1e-8, r.Y, [&r](double t, const State& Y) {
        r.accepted.push_back({t, Y});
        return true;
    });
    return r;
}

TEST(NonFinite, BreakdownMidRunEndsAtTheLastAcceptedPoint) {
    for (const double value : {double{NAN}, double{INFINITY}, -double{INFINITY}}) {
        const Recorded r = run_with(Breaking{value});
        expect_clean_end(r);
        ASSERT_FALSE(r.accepted.empty());
        EXPECT_LE(r.TI, 0.5);
        EXPECT_GT(r.TI, 0.4);
    }
}

// A derivative of 0 makes every ERRMAX 1E-20 and the step grow about 138-fold each time, until
// the next step size overflows: that step is not taken.
TEST(NonFinite, OverflowingStepSizeEndsTheRun) {
    const auto still = [](const double&, const State&, State& YP) { YP[1] = YP[2] = 0; };
    State Y{0, 1, 0};
    double TI = 0;
    std::vector<double> times;
    const std::int16_t NEQ = 2;
    integrate::drive(still, NEQ, TI, 1e308, 1e300, 1e-8, Y, [&](double t, const State&) {
        times.push_back(t);
        return true;
    });
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times.back(), TI);
    EXPECT_TRUE(std::isfinite(TI));
    EXPECT_LT(TI, 1e308);
}

// A break thrown from the callback leaves the run at the point it was handed.
TEST(NonFinite, ThrowingCallbackLeavesTheAcceptedPoint) {
    model::MU = kMu;
    State Y = model::kBuiltinCases[0].start();
    double TI = 0;
    int seen = 0;
    State last{};
    double last_t = 0;
    const auto stop_at_third = [&](double t, const State& y) {
        last_t = t;
        last = y;
        if (++seen == 3) {
            throw std::runtime_error("break");
        }
        return true;
    };
    EXPECT_THROW(integrate::RKF45(4, TI, 5.0, 0.01, 1e-8, Y, stop_at_third), std::runtime_error);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(TI, last_t);
    EXPECT_EQ(Y, last);
}

// A callback that returns false ends the run at the point it was handed, after the evaluations a
// whole run makes up to there and no more.
TEST(Callback, DecliningToGoOnEndsTheRunAtThatPoint) {
    const State start = model::kBuiltinCases[0].start();
    const Recorded whole = integrate_test::run(kMu, start, 0.0, 5.0, 0.01, 1e-8);
    for (const std::size_t stop : {std::size_t{1}, std::size_t{3}, std::size_t{200}}) {
        model::MU = kMu;
        State Y = start;
        double TI = 0;
        long evaluations = 0;
        std::size_t seen = 0;
        const auto counted = [&evaluations](const double& T, const State& y, State& yp) {
            ++evaluations;
            model::DERIV(T, y, yp);
        };
        const std::int16_t NEQ = 4;
        integrate::drive(counted, NEQ, TI, 5.0, 0.01, 1e-8, Y,
                         [&seen, stop](double, const State&) { return ++seen < stop; });
        const integrate_test::Point& at = whole.accepted[stop - 1];
        EXPECT_EQ(seen, stop);
        EXPECT_EQ(TI, at.t);
        EXPECT_EQ(Y, at.Y);
        // Six for each attempt so far, and one at the start of the next.
        const auto next = std::find(whole.attempt_starts.begin(), whole.attempt_starts.end(), at.t);
        EXPECT_EQ(evaluations, 6 * (next - whole.attempt_starts.begin()) + 1) << stop;
    }
}

// From the start of case 1 the first step of 0.005 is accepted beyond TF = 0.001 and the next
// step, about 0.0036, is shorter than the way back: it is turned round to end on TF rather than
// carrying the run away from TF for ever.
TEST(EndlessInput, FirstStepPastTheEndComesBack) {
    const Recorded r =
        integrate_test::run(kMu, model::kBuiltinCases[0].start(), 0.0, 0.001, 0.005, 1e-8);
    ASSERT_EQ(r.accepted.size(), 2u);
    EXPECT_EQ(r.accepted[0].t, 0.005);
    EXPECT_NEAR(r.TI, 0.001, 1e-18);
}

// At TI = 1E15 a step of 0.01 is below half the spacing of doubles and cannot move TI: the run
// ends at its start instead of stepping the state on at a standing time.
TEST(EndlessInput, StepsThatCannotMoveTimeEndTheRun) {
    const Recorded r =
        integrate_test::run(kMu, model::kBuiltinCases[2].start(), 1e15, 1e15 + 10, 0.01, 1e-8);
    EXPECT_TRUE(r.accepted.empty());
    EXPECT_EQ(r.TI, 1e15);
    EXPECT_EQ(r.Y, r.start);
}

}  // namespace
