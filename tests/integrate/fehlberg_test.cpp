// The Fehlberg tables after the fill, their consistency and their order conditions.

#include "integrate/fehlberg.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using integrate::ALPHA;
using integrate::BETA;
using integrate::C5;
using integrate::CE;
using integrate::kStages;
using integrate::Nodes;
using integrate::Stages;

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

}  // namespace
