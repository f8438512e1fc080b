// The Fehlberg tables after the fill, their consistency and their order conditions, and the trial
// step: its figures for the built-in starts, its exact behaviour at HC = 0 and under time
// reversal, and its orders on a problem with a known solution.

#include "integrate/fehlberg.hpp"
#include "integrate/stepper.hpp"
#include "model/builtin_cases.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/deriv.hpp"

namespace {

using integrate::ALPHA;
using integrate::BETA;
using integrate::C5;
using integrate::CE;
using integrate::kStages;
using integrate::Nodes;
using integrate::Stages;
using model::State;

class Tables : public testing::Test {
  protected:
    static void SetUpTestSuite() { integrate::fill_tables(); }
};

// The entries that are no quotient (1, -8, 2, 1/2 and 0) as they are, and the unused ones left 0.
// The quotients' bits are guarded by the whole-run goldens, their values by the conditions below.
TEST_F(Tables, HoldTheExactEntriesAndLeaveEveryUnusedOneZero) {
    EXPECT_EQ(integrate::TABINIT, 1);
    EXPECT_EQ(ALPHA[5], 1.0);
    EXPECT_EQ(ALPHA[6], 0.5);
    EXPECT_EQ(BETA[5][2], -8.0);
    EXPECT_EQ(BETA[6][2], 2.0);
    EXPECT_EQ(C5[2], 0.0);
    EXPECT_EQ(CE[2], 0.0);
    EXPECT_EQ(ALPHA[0], 0.0);
    EXPECT_EQ(ALPHA[1], 0.0);
    EXPECT_EQ(C5[0], 0.0);
    EXPECT_EQ(CE[0], 0.0);
    for (int k = 0; k <= 6; ++k) {
        for (int j = 0; j <= 5; ++j) {
            if (j == 0 || j >= k) {
                EXPECT_EQ(BETA[k][j], 0.0) << k << "," << j;
            }
        }
    }
}

TEST_F(Tables, AreConsistent) {
    for (int k = 2; k <= 6; ++k) {
        double sum = 0;
        for (int j = 1; j < k; ++j) {
            sum += BETA[k][j];
        }
        EXPECT_NEAR(sum, ALPHA[k], 4e-16) << "stage " << k;
    }
    double c5 = 0;
    double ce = 0;
    for (int j = 1; j <= 6; ++j) {
        c5 += C5[j];
        ce += CE[j];
    }
    EXPECT_NEAR(c5, 1.0, 1e-15);
    EXPECT_NEAR(ce, 0.0, 1e-17);
}

// The order conditions of the tableau on every rooted tree of up to five nodes: a tree t with
// subtrees s_1 ... s_m of its root has the stage weights Phi_k(t) = prod_s (BETA Phi(s))_k and
// the density gamma(t) = |t| prod_s gamma(s), and weights b are of order p when
// sum_k b_k Phi_k(t) = 1 / gamma(t) for every tree of p nodes or fewer.
struct Tree {
    int order;
    double gamma;
    Nodes phi;
};

std::vector<Tree> trees_up_to(int most) {
    std::vector<Tree> trees{{1, 1.0, {0, 1, 1, 1, 1, 1, 1}}};
    // Adds the trees of `order` nodes whose root has the subtrees chosen so far and further ones
    // from index `first` on (each list of subtrees once, in increasing index).
    const auto grow = [&trees](auto&& self, int order, int left, std::size_t first, double gamma,
                               const Nodes& phi, std::size_t known) -> void {
        if (left == 0) {
            trees.push_back({order, order * gamma, phi});
            return;
        }
        for (std::size_t s = first; s < known; ++s) {
            const Tree sub = trees[s];
            if (sub.order > left) {
                continue;
            }
            Nodes next = phi;
            for (int k = 1; k <= kStages; ++k) {
                double sum = 0;
                for (int j = 1; j < k; ++j) {
                    sum += BETA[k][j] * sub.phi[j];
                }
                next[k] *= sum;
            }
            self(self, order, left - sub.order, s, gamma * sub.gamma, next, known);
        }
    };
    for (int order = 2; order <= most; ++order) {
        grow(grow, order, order - 1, 0, 1.0, {0, 1, 1, 1, 1, 1, 1}, trees.size());
    }
    return trees;
}

double weighted(const Nodes& b, const Tree& t) {
    double sum = 0;
    for (int k = 1; k <= kStages; ++k) {
        sum += b[k] * t.phi[k];
    }
    return sum;
}

// C5 is of order five and C5 + CE, the fourth-order weights, of order four but not five, so the
// error estimate starts at HC^5. The conditions hold to 1E-16; any one coefficient off by a part in
// 10^12 breaks one.
TEST_F(Tables, MeetTheOrderConditions) {
    const std::vector<Tree> trees = trees_up_to(5);
    ASSERT_EQ(trees.size(), 1u + 1 + 2 + 4 + 9);
    Nodes C4{};
    for (int k = 1; k <= kStages; ++k) {
        C4[k] = C5[k] + CE[k];
    }
    double fourth_order_miss = 0;
    for (const Tree& t : trees) {
        EXPECT_NEAR(weighted(C5, t), 1 / t.gamma, 1e-15) << "order " << t.order;
        if (t.order <= 4) {
            EXPECT_NEAR(weighted(C4, t), 1 / t.gamma, 1e-15) << "order " << t.order;
        } else {
            fourth_order_miss =
                std::fmax(fourth_order_miss, std::fabs(weighted(C4, t) - 1 / t.gamma));
        }
    }
    EXPECT_GT(fourth_order_miss, 1e-3);
}

// One trial step from a start state with its derivative, as the driver sets it up.
struct Trial {
    State Y{};
    State YSAVE{};
    Stages FK{};
    double TI = 0;
    double ERRMAX = 0;
};

Trial trial(double mu, const State& start, double HC, double TOL = 1e-8) {
    integrate::fill_tables();
    model::MU = mu;
    Trial t;
    t.YSAVE = start;
    model::DERIV(0.0, start, t.FK[1]);
    t.ERRMAX = integrate::trial_step(model::DERIV, 4, HC, 0.0, t.YSAVE, t.FK, TOL, t.Y, t.TI);
    return t;
}

// The component whose error ratio sets ERRMAX.
int dominant_component(const Trial& t, double TOL) {
    int best = 0;
    double best_e = -1;
    for (int i = 1; i <= 4; ++i) {
        const double est = t.FK[1][i] * CE[1] + t.FK[3][i] * CE[3] + t.FK[4][i] * CE[4] +
                           t.FK[5][i] * CE[5] + t.FK[6][i] * CE[6];
        const double e = std::fabs(est) / std::fmax(std::fabs(t.Y[i]), TOL);
        if (e > best_e) {
            best_e = e;
            best = i;
        }
    }
    return best;
}

const State kCase1 = model::kBuiltinCases[0].start();
const State kCase2 = model::kBuiltinCases[1].start();
const State kCase3 = model::kBuiltinCases[2].start();
constexpr double kMuCase2 = model::kBuiltinCases[1].MU;

TEST(TrialStep, Case1FullStepIsTooCoarse) {
    const Trial t = trial(model::kEarthMoonMU, kCase1, 0.01);
    EXPECT_NEAR(t.ERRMAX, 3.40e-8, 0.005e-8);
    EXPECT_EQ(dominant_component(t, 1e-8), 2);
    EXPECT_EQ(t.TI, 0.005);  // stage 6 sits at half the step
}

TEST(TrialStep, Case1RetriedStepMeetsTheTolerance) {
    const Trial t = trial(model::kEarthMoonMU, kCase1, 0.00430);
    EXPECT_NEAR(t.ERRMAX, 1.18e-9, 0.01e-9);
    EXPECT_NEAR(t.Y[1], 0.300, 0.0005);
    EXPECT_NEAR(t.Y[2], -0.0640, 0.00005);
    EXPECT_NEAR(t.Y[3], -0.0109, 0.00005);
    EXPECT_NEAR(t.Y[4], -2.54, 0.005);
}

TEST(TrialStep, Cases2And3AreSetByTheYPosition) {
    const Trial t2 = trial(kMuCase2, kCase2, 0.01);
    EXPECT_NEAR(t2.ERRMAX, 1.36e-11, 0.005e-11);
    EXPECT_EQ(dominant_component(t2, 1e-8), 3);
    const Trial t3 = trial(model::kEarthMoonMU, kCase3, 0.01);
    EXPECT_NEAR(t3.ERRMAX, 3.36e-11, 0.005e-11);
    EXPECT_EQ(dominant_component(t3, 1e-8), 3);
}

TEST(TrialStep, ZeroStepReturnsTheStartAndTheFloor) {
    const Trial t = trial(model::kEarthMoonMU, kCase1, 0.0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(t.Y[i], kCase1[i]);
    }
    EXPECT_EQ(t.ERRMAX, 1e-20);
}

TEST(TrialStep, ReversedStepIsTheMirrorImage) {
    for (const double HC : {0.01, 0.0043, 0.03}) {
        const Trial fwd = trial(model::kEarthMoonMU, kCase1, HC);
        const Trial back = trial(model::kEarthMoonMU, kCase1, -HC);
        EXPECT_EQ(back.ERRMAX, fwd.ERRMAX);
        EXPECT_EQ(back.Y[1], fwd.Y[1]);
        EXPECT_EQ(back.Y[2], -fwd.Y[2]);
        EXPECT_EQ(back.Y[3], -fwd.Y[3]);
        EXPECT_EQ(back.Y[4], fwd.Y[4]);
    }
}

// The harmonic oscillator x'' = -x from (1, 0): the fifth-order solution's local error shrinks
// like HC^6 and the error estimate, that of the fourth-order one, like HC^5. A wrong coefficient
// anywhere in the tableau breaks one of the two.
TEST(TrialStep, HasOrdersFiveAndFour) {
    integrate::fill_tables();
    const auto oscillator = [](const double&, const State& Y, State& YP) {
        YP[1] = Y[2];
        YP[2] = -Y[1];
    };
    const auto step = [&](double HC, double& error) {
        State YSAVE{0, 1, 0};
        Stages FK{};
        State Y{};
        double TI = 0;
        oscillator(0.0, YSAVE, FK[1]);
        const double ERRMAX = integrate::trial_step(oscillator, 2, HC, 0.0, YSAVE, FK, 1.0, Y, TI);
        error = std::hypot(Y[1] - std::cos(HC), Y[2] + std::sin(HC));
        return ERRMAX;
    };
    double e1 = 0;
    double e2 = 0;
    const double est1 = step(0.2, e1);
    const double est2 = step(0.1, e2);
    EXPECT_NEAR(e1 / e2, 64, 4);
    EXPECT_NEAR(est1 / est2, 32, 2);
}

}  // namespace
