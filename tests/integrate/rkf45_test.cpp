// Whole runs of the driver: the three built-in orbits with their step counts, step-size ranges
// and returns to the start; time reversal and the sign of H; the stop test, the end clip and the
// acceptance threshold at their edges; systems of other sizes than four, on the general path.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "integrate/driver.hpp"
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

// Systems of other sizes than the orbit's four. A system of NEQ equations is copies of a small
// one, each on its own components; identical copies give the same error measure as one copy, so
// every copy runs exactly as the small system alone, and nothing may be written above NEQ.
struct Small {
    const char* name;
    int size;
    void (*derivative)(const double* y, double* yp);
    std::array<double, 4> start;
};

const Small kDecay{"decay", 1, [](const double* y, double* yp) { yp[0] = -y[0]; }, {1}};
const Small kOscillator{"oscillator",
                        2,
                        [](const double* y, double* yp) {
                            yp[0] = y[1];
                            yp[1] = -y[0];
                        },
                        {1, 0}};
// The orbit's equations, through DERIV on one copy at a time.
const Small kOrbit{"orbit",
                   4,
                   [](const double* y, double* yp) {
                       model::State one{}, out{};
                       std::copy(y, y + 4, one.begin() + 1);
                       model::DERIV(0.0, one, out);
                       std::copy(out.begin() + 1, out.begin() + 5, yp);
                   },
                   {kCase1.x, 0, 0, kCase1.vy}};

// A value no component above NEQ may lose.
constexpr double kUntouched = -1234.5;

struct Points {
    std::vector<double> t;
    std::vector<model::State> Y;
};

// copies of the small system through the driver's general path (NEQ a run-time int), from TI = 0
// to TF with H = 0.01 and TOL = 1E-8, every accepted point recorded.
Points run_copies(const Small& small, int copies, double TF) {
    const int NEQ = small.size * copies;
    model::State Y;
    Y.fill(kUntouched);
    for (int j = 0; j < copies; ++j) {
        std::copy(small.start.begin(), small.start.begin() + small.size,
                  Y.begin() + 1 + j * small.size);
    }
    const auto deriv = [&](const double&, const model::State& y, model::State& yp) {
        for (int j = 0; j < copies; ++j) {
            small.derivative(y.data() + 1 + j * small.size, yp.data() + 1 + j * small.size);
        }
    };
    Points points;
    double TI = 0;
    integrate::drive(deriv, NEQ, TI, TF, 0.01, 1e-8, Y, [&](double t, const model::State& y) {
        points.t.push_back(t);
        points.Y.push_back(y);
        return points.t.size() < integrate_test::kMaxPoints;
    });
    EXPECT_EQ(TI, points.t.back());
    EXPECT_EQ(Y, points.Y.back());
    return points;
}

struct CopiesCase {
    const Small* small;
    int copies;
};

void PrintTo(const CopiesCase& c, std::ostream* os) {
    *os << c.copies << " x " << c.small->name;
}

class Copies : public testing::TestWithParam<CopiesCase> {};

TEST_P(Copies, EachCopyRunsBitForBitAsTheSystemAloneAndNothingAboveNEQIsWritten) {
    const auto [small, copies] = GetParam();
    const int NEQ = small->size * copies;
    model::MU = kCase1.mu;
    const double TF = small == &kOrbit ? kCase1.TF : 5.0;
    const Points alone = run_copies(*small, 1, TF);
    const Points all = run_copies(*small, copies, TF);
    ASSERT_EQ(all.t, alone.t) << NEQ;
    for (std::size_t n = 0; n < all.t.size(); ++n) {
        for (int j = 0; j < copies; ++j) {
            for (int i = 1; i <= small->size; ++i) {
                ASSERT_EQ(all.Y[n][j * small->size + i], alone.Y[n][i])
                    << "NEQ " << NEQ << ", copy " << j << ", component " << i << ", point " << n;
            }
        }
        for (int i = NEQ + 1; i < model::kStateSize; ++i) {
            ASSERT_EQ(all.Y[n][i], kUntouched) << "NEQ " << NEQ << ", component " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rkf45, Copies,
                         testing::Values(CopiesCase{&kDecay, 1}, CopiesCase{&kDecay, 2},
                                         CopiesCase{&kDecay, 3}, CopiesCase{&kDecay, 7},
                                         CopiesCase{&kDecay, 10}, CopiesCase{&kOscillator, 1},
                                         CopiesCase{&kOscillator, 3}, CopiesCase{&kOscillator, 5},
                                         CopiesCase{&kOrbit, 1}, CopiesCase{&kOrbit, 2}),
                         [](const testing::TestParamInfo<CopiesCase>& info) {
                             return std::string(info.param.small->name) +
                                    std::to_string(info.param.copies);
                         });

// The small systems alone follow their known solutions, e^-t and (cos t, -sin t), to within a
// few times TOL over five time units.
TEST(Rkf45, TheSmallSystemsFollowTheirSolutions) {
    const Points decay = run_copies(kDecay, 1, 5.0);
    const Points oscillator = run_copies(kOscillator, 1, 5.0);
    EXPECT_EQ(decay.t.back(), 5.0);
    EXPECT_EQ(oscillator.t.back(), 5.0);
    for (std::size_t n = 0; n < decay.t.size(); ++n) {
        EXPECT_NEAR(decay.Y[n][1], std::exp(-decay.t[n]), 1e-7) << decay.t[n];
    }
    for (std::size_t n = 0; n < oscillator.t.size(); ++n) {
        EXPECT_NEAR(oscillator.Y[n][1], std::cos(oscillator.t[n]), 1e-7) << oscillator.t[n];
        EXPECT_NEAR(oscillator.Y[n][2], -std::sin(oscillator.t[n]), 1e-7) << oscillator.t[n];
    }
}

// The general path is the orbit's unrolled one: one copy of the orbit through it is the public
// NEQ = 4 run, point for point.
TEST(Rkf45, TheGeneralPathRunsTheOrbitAsTheFourComponentPath) {
    const Recorded reference = run(kCase1);
    model::MU = kCase1.mu;
    const Points general = run_copies(kOrbit, 1, kCase1.TF);
    ASSERT_EQ(general.t.size(), reference.accepted.size());
    for (std::size_t n = 0; n < general.t.size(); ++n) {
        ASSERT_EQ(general.t[n], reference.accepted[n].t) << n;
        for (int i = 1; i <= 4; ++i) {
            ASSERT_EQ(general.Y[n][i], reference.accepted[n].Y[i]) << n << ", " << i;
        }
    }
}

// Through the public entry, NEQ above 4 with DERIV, which writes only components 1 to 4: the
// derivative of the others stays 0, so they keep their start while 1 to 4 run exactly as with
// NEQ = 4, and those above NEQ are not written.
TEST(Rkf45, ComponentsThatDerivDoesNotMoveKeepTheirStart) {
    const Recorded reference = run(kCase1);
    for (const std::int16_t NEQ : {5, 6, 8, 10}) {
        model::MU = kCase1.mu;
        model::State Y;
        Y.fill(kUntouched);
        const model::State start = integrate_test::start_of(kCase1);
        std::copy(start.begin() + 1, start.begin() + 5, Y.begin() + 1);
        for (int i = 5; i <= NEQ; ++i) {
            Y[i] = 0.25 * i;
        }
        double TI = 0;
        std::size_t n = 0;
        bool same = true;
        integrate::RKF45(NEQ, TI, kCase1.TF, 0.01, 1e-8, Y, [&](double t, const model::State& y) {
            same = same && n < reference.accepted.size() && reference.accepted[n].t == t;
            for (int i = 1; same && i <= 4; ++i) {
                same = reference.accepted[n].Y[i] == y[i];
            }
            for (int i = 5; same && i < model::kStateSize; ++i) {
                same = y[i] == (i <= NEQ ? 0.25 * i : kUntouched);
            }
            ++n;
            return true;
        });
        EXPECT_TRUE(same) << "NEQ " << NEQ << " at point " << n;
        EXPECT_EQ(n, reference.accepted.size()) << "NEQ " << NEQ;
    }
}

}  // namespace
