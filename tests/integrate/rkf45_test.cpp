// Whole runs of the driver: the three built-in orbits with their step counts, step-size ranges
// and returns to the start; time reversal and the sign of H; the stop test, the end clip and the
// acceptance threshold at their edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "integrate/fehlberg.hpp"
#include "integrate/rkf45.hpp"
#include "integrate/stepper.hpp"
#include "run_recorder.hpp"

namespace {

using integrate_test::kCase1;
using integrate_test::kCase2;
using integrate_test::kCase3;
using integrate_test::Recorded;
using integrate_test::run;

struct StepRange {
    double shortest, shortest_at, longest;
};

StepRange step_range(const Recorded& r) {
    StepRange s{INFINITY, 0, 0};
    double t = 0;
    for (const auto& p : r.accepted) {
        const double h = std::fabs(p.t - t);
        if (h < s.shortest) {
            s.shortest = h;
            s.shortest_at = p.t;
        }
        s.longest = std::max(s.longest, h);
        t = p.t;
    }
    return s;
}

double position_gap(const Recorded& r) {
    return std::hypot(r.Y[1] - r.start[1], r.Y[3] - r.start[3]);
}
double velocity_gap(const Recorded& r) {
    return std::hypot(r.Y[2] - r.start[2], r.Y[4] - r.start[4]);
}

// Every accepted point is handed on with TI already advanced to it, and the last one is where
// the run ends.
void expect_consistent(const Recorded& r) {
    ASSERT_FALSE(r.accepted.empty());
    EXPECT_EQ(r.accepted.back().t, r.TI);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(r.accepted.back().Y[i], r.Y[i]);
    }
    EXPECT_EQ(r.evaluations, r.attempts() * 6 + 1);
}

// What each built-in run does with TOL = 1E-8 and H = 0.01: its counts, the range of its
// accepted steps and how close it comes back to its start.
struct BuiltIn {
    const char* name;
    integrate_test::Case c;
    std::size_t accepted;
    long rejected;
    double shortest, shortest_within;
    double shortest_at, shortest_at_within;  // within 0: not pinned
    double longest;
    double position_gap, position_within;
    double velocity_gap, velocity_within;
};

const BuiltIn kBuiltIns[] = {
    {"Case1", kCase1, 424, 3, 1.42e-4, 0.005e-4, kCase1.TF / 2, 0.05, 0.0336, 1.2e-5, 0.05e-5,
     6.7e-5, 0.05e-5},
    {"Case2", kCase2, 1067, 7, 5.7e-6, 0.05e-6, kCase2.TF / 2, 0.01, 0.0515, 1.2e-5, 0.05e-5,
     1.0e-5, 0.05e-5},
    {"Case3", kCase3, 366, 3, 1.08e-3, 0.005e-3, 0, 0, 0.0406, 3e-8, 0.5e-8, 4e-8, 0.5e-8},
};

class BuiltInRun : public testing::TestWithParam<BuiltIn> {};

TEST_P(BuiltInRun, CountsStepRangeAndReturn) {
    const BuiltIn& b = GetParam();
    const Recorded r = run(b.c);
    expect_consistent(r);
    EXPECT_EQ(r.accepted.size(), b.accepted);
    EXPECT_EQ(r.rejected(), b.rejected);
    EXPECT_EQ(r.evaluations, (static_cast<long>(b.accepted) + b.rejected) * 6 + 1);
    const StepRange s = step_range(r);
    EXPECT_NEAR(s.shortest, b.shortest, b.shortest_within);
    if (b.shortest_at_within > 0) {
        EXPECT_NEAR(s.shortest_at, b.shortest_at, b.shortest_at_within);
    }
    EXPECT_NEAR(s.longest, b.longest, 0.00005);
    EXPECT_EQ(r.TI, b.c.TF);
    EXPECT_NEAR(position_gap(r), b.position_gap, b.position_within);
    EXPECT_NEAR(velocity_gap(r), b.velocity_gap, b.velocity_within);
}

INSTANTIATE_TEST_SUITE_P(Rkf45, BuiltInRun, testing::ValuesIn(kBuiltIns),
                         [](const testing::TestParamInfo<BuiltIn>& info) {
                             return std::string(info.param.name);
                         });

// The first attempt of case 1, 0.01, is rejected and retried with about 0.0043.
TEST(Rkf45, Case1RetriesItsFirstStepShorter) {
    const Recorded r = run(kCase1);
    ASSERT_GE(r.attempt_starts.size(), 2u);
    EXPECT_EQ(r.attempt_starts[0], 0.0);
    EXPECT_EQ(r.attempt_starts[1], 0.0);
    EXPECT_NEAR(r.accepted[0].t, 0.0043, 0.00005);
    EXPECT_NEAR(r.accepted[0].Y[1], 0.300, 0.0005);
    EXPECT_NEAR(r.accepted[0].Y[3], -0.0109, 0.00005);
}

// Near the end, where the x velocity approaches 0, five clipped steps are rejected, each retried
// with about 0.0035.
TEST(Rkf45, Case2RejectsFiveClippedStepsNearTheEnd) {
    const Recorded r = run(kCase2);
    int late = 0;
    for (std::size_t n = 1; n < r.attempt_starts.size(); ++n) {
        const double t = r.attempt_starts[n];
        if (t != r.attempt_starts[n - 1] || t < kCase2.TF - 0.022) {
            continue;
        }
        ++late;
        const auto next = std::find_if(r.accepted.begin(), r.accepted.end(),
                                       [t](const auto& p) { return p.t > t; });
        ASSERT_NE(next, r.accepted.end());
        EXPECT_NEAR(next->t - t, 0.0035, 0.0003) << "retry from " << t;
    }
    EXPECT_EQ(late, 5);
}

// Passes closest to the second primary where the steps are shortest.
TEST(Rkf45, Case2ShortestStepIsAtTheClosePassage) {
    const Recorded r = run(kCase2);
    const double moon = 1 - kCase2.mu;
    double closest = INFINITY;
    for (const auto& p : r.accepted) {
        closest = std::min(closest, std::hypot(p.Y[1] - moon, p.Y[3]));
    }
    EXPECT_NEAR(closest, 0.0014, 0.0001);
}

TEST(Rkf45, BackwardsIsTheExactMirrorImage) {
    const Recorded fwd = run(kCase1);
    const Recorded back = run(kCase1, -kCase1.TF);
    ASSERT_EQ(back.accepted.size(), fwd.accepted.size());
    EXPECT_EQ(back.rejected(), fwd.rejected());
    for (std::size_t n = 0; n < fwd.accepted.size(); ++n) {
        EXPECT_EQ(back.accepted[n].t, -fwd.accepted[n].t) << n;
        EXPECT_EQ(back.accepted[n].Y[1], fwd.accepted[n].Y[1]) << n;
        EXPECT_EQ(back.accepted[n].Y[3], -fwd.accepted[n].Y[3]) << n;
    }
    EXPECT_EQ(back.TI, -kCase1.TF);
}

TEST(Rkf45, SignOfHPlaysNoPart) {
    for (const auto& c : {kCase1, kCase2, kCase3}) {
        const Recorded plus = run(c, c.TF, 0.01);
        const Recorded minus = run(c, c.TF, -0.01);
        ASSERT_EQ(minus.accepted.size(), plus.accepted.size());
        EXPECT_EQ(minus.evaluations, plus.evaluations);
        for (std::size_t n = 0; n < plus.accepted.size(); ++n) {
            EXPECT_EQ(minus.accepted[n].t, plus.accepted[n].t);
            for (int i = 1; i <= 4; ++i) {
                EXPECT_EQ(minus.accepted[n].Y[i], plus.accepted[n].Y[i]);
            }
        }
    }
}

// The first stop test ends the call: one evaluation, nothing handed on, TI and Y untouched.
TEST(Rkf45, NoStepWhenThereIsNothingToDo) {
    struct Edge {
        double TF, H;
    };
    for (const Edge e :
         {Edge{0.0, 0.01}, Edge{kCase1.TF, 1e-12}, Edge{kCase1.TF, 0.0}, Edge{-1.0, 9.9999e-11}}) {
        const Recorded r = run(kCase1, e.TF, e.H);
        EXPECT_EQ(r.evaluations, 1) << e.TF << " " << e.H;
        EXPECT_TRUE(r.accepted.empty());
        EXPECT_EQ(r.TI, 0.0);
        EXPECT_EQ(r.Y, r.start);
    }
}

TEST(Rkf45, StepOfExactlyTheThresholdIsTaken) {
    const Recorded r = run(kCase3, 1e-10, 1e-10);
    ASSERT_EQ(r.accepted.size(), 1u);
    EXPECT_EQ(r.TI, 1e-10);
}

// A first step longer than the interval is accepted past TF; the clip then steps back to it.
TEST(Rkf45, OvershootingFirstStepIsClippedBack) {
    const Recorded r = run(kCase3, 0.001);
    ASSERT_EQ(r.accepted.size(), 2u);
    EXPECT_EQ(r.rejected(), 0);
    EXPECT_EQ(r.accepted[0].t, 0.01);
    EXPECT_NEAR(r.accepted[1].t - r.accepted[0].t, -0.009, 1e-12);
    EXPECT_NEAR(r.TI, 0.001, 1e-18);
}

TEST(Rkf45, ToleranceBelowTheErrorFloorAcceptsNothing) {
    for (const auto& c : {kCase1, kCase2, kCase3}) {
        const Recorded r = run(c, c.TF, 0.01, 1e-21);
        EXPECT_TRUE(r.accepted.empty());
        EXPECT_EQ(r.rejected(), r.attempts());
        EXPECT_GE(r.rejected(), 5);
        EXPECT_EQ(r.TI, 0.0);
        EXPECT_EQ(r.Y, r.start);
    }
}

// With TOL = 1E-16 the close passage by the second primary needs steps below 1E-10.
TEST(Rkf45, TinyToleranceStopsAtTheClosePassage) {
    const Recorded r = run(kCase2, kCase2.TF, 0.01, 1e-16);
    ASSERT_FALSE(r.accepted.empty());
    EXPECT_NEAR(r.TI, 5.97, 0.01);
    EXPECT_EQ(r.accepted.back().t, r.TI);
}

TEST(Rkf45, ErrorEqualToTheToleranceIsAccepted) {
    integrate::fill_tables();
    model::MU = kCase1.mu;
    const model::State start = integrate_test::start_of(kCase1);
    integrate::Stages FK{};
    model::State Y{};
    double TI = 0;
    model::DERIV(0.0, start, FK[1]);
    const double ERRMAX = integrate::trial_step(model::DERIV, 4, 0.01, 0.0, start, FK, 1e-8, Y, TI);
    // Every component exceeds both tolerances in magnitude, so the step's ERRMAX is the same.
    const Recorded equal = run(kCase1, kCase1.TF, 0.01, ERRMAX);
    ASSERT_FALSE(equal.accepted.empty());
    EXPECT_EQ(equal.accepted[0].t, 0.01);
    const Recorded below = run(kCase1, kCase1.TF, 0.01, std::nextafter(ERRMAX, 0.0));
    ASSERT_FALSE(below.accepted.empty());
    EXPECT_LT(below.accepted[0].t, 0.01);
}

// The public entry point runs the same driver on DERIV, and fills the tables on the way.
TEST(Rkf45, PublicEntryPointGivesTheSameRun) {
    const Recorded reference = run(kCase1);
    model::MU = kCase1.mu;
    model::State Y = integrate_test::start_of(kCase1);
    double TI = 0;
    std::size_t n = 0;
    bool same = true;
    integrate::RKF45(4, TI, kCase1.TF, 0.01, 1e-8, Y, [&](double t, const model::State& y) {
        same = same && n < reference.accepted.size() && reference.accepted[n].t == t &&
               reference.accepted[n].Y == y;
        ++n;
        return true;
    });
    EXPECT_TRUE(same);
    EXPECT_EQ(n, reference.accepted.size());
    EXPECT_EQ(integrate::TABINIT, 1);
    EXPECT_EQ(Y, reference.Y);
}

// The driver's own count of rejected steps is the recorder's (attempts less accepted steps), and it
// holds the rejections so far when the caller's callback throws.
TEST(Rkf45, CountsTheStepsItRejects) {
    for (const BuiltIn& b : kBuiltIns) {
        model::MU = b.c.mu;
        model::State Y = integrate_test::start_of(b.c);
        double TI = 0;
        std::int64_t rejected = 0;
        integrate::RKF45(
            4, TI, b.c.TF, 0.01, 1e-8, Y, [](double, const model::State&) { return true; },
            &rejected);
        EXPECT_EQ(rejected, b.rejected) << b.name;
    }
    const Recorded whole = run(kCase1);
    ASSERT_EQ(whole.rejected(), 3);
    model::MU = kCase1.mu;
    model::State Y = integrate_test::start_of(kCase1);
    double TI = 0;
    std::int64_t rejected = 0;
    std::size_t seen = 0;
    const auto stop_at_last = [&](double, const model::State&) {
        if (++seen == whole.accepted.size()) {
            throw std::runtime_error("stopped");
        }
        return true;
    };
    EXPECT_THROW(integrate::RKF45(4, TI, kCase1.TF, 0.01, 1e-8, Y, stop_at_last, &rejected),
                 std::runtime_error);
    EXPECT_EQ(rejected, whole.rejected());
}

// The exact ends of the three built-in runs: a change to the arithmetic or to the order of
// operations anywhere in the step moves them.
TEST(Rkf45, BuiltInRunsEndOnTheExactStates) {
    struct End {
        integrate_test::Case c;
        model::State Y;
    };
    const End ends[] = {
        {kCase1,
         {0, 0x1.3333610830ce7p-2, -0x1.1772559dddeep-14, -0x1.991bcb2c1a5c8p-17,
          -0x1.44a0596b82318p+1}},
        {kCase2,
         {0, 0x1.6ba09bf693969p+1, -0x1.bd9e7a1c23b32p-19, -0x1.cfe05199b6426p-18,
          -0x1.5fb2faeaac843p+1}},
        {kCase3,
         {0, -0x1.99999f30a98bbp+0, -0x1.2602a050bb0cp-25, -0x1.5e352a16140cp-26,
          0x1.087868aaf27e2p+1}},
    };
    for (const End& e : ends) {
        const Recorded r = run(e.c);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(r.Y[i], e.Y[i]) << "case with TF " << e.c.TF << ", component " << i;
        }
    }
}

}  // namespace
