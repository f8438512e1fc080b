// Families continued from case 1 and from case 3, every member checked against GSL's
// integration and C's course along them, and the ways a family ends, each with its status and
// its line.

#include "orbits/family.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "model/builtin_cases.hpp"
#include "orbits/independent_flow.hpp"

namespace {

using model::kBuiltinCases;
using orbits::Aim;
using orbits::Family;
using orbits::FamilySettings;
using orbits::Orbit;
using orbits::Settings;
using orbits::Status;

// The family through the built-in case, closed and continued under the same settings.
Family family_of(int index, int crossing, double step, int members, const Settings& settings = {},
                 FamilySettings family = {}) {
    const auto& c = kBuiltinCases[index];
    family.step = step;
    family.members = members;
    const Orbit first = orbits::correct(c.MU, c.x, c.ydot, Aim{crossing, 0.0}, settings);
    return orbits::continue_family(c.MU, first, Aim{crossing, 0.0}, settings, family);
}

struct Course {
    std::string name;
    int index;
    int crossing;
    double step;
    int members;
    double C_sign;  // +1 where C rises along the family, -1 where it falls
};

void PrintTo(const Course& c, std::ostream* os) {
    *os << c.name;
}

class FamilyCourse : public testing::TestWithParam<Course> {};

// Every member is a symmetric periodic orbit in GSL's integration too: half its period on, it
// crosses the axis at right angles (to the residual bound and a change of 1E-10 in ydot0: the
// outer members of case 3's family pass close to the Earth, where both integrations lose digits),
// its C is the start's, and the members follow each other in one direction of x0 and of C.
TEST_P(FamilyCourse, EachMemberClosesIndependently) {
    const Course& course = GetParam();
    const double mu = kBuiltinCases[course.index].MU;
    const Family f = family_of(course.index, course.crossing, course.step, course.members);
    ASSERT_EQ(f.end, Status::converged) << f.message;
    ASSERT_EQ(static_cast<int>(f.members.size()), course.members);
    for (std::size_t n = 0; n < f.members.size(); ++n) {
        const Orbit& o = f.members[n];
        SCOPED_TRACE("member " + std::to_string(n) + ": " + o.message);
        ASSERT_EQ(o.status, Status::converged);
        EXPECT_LE(o.residual, Settings{}.residual_bound);
        EXPECT_EQ(o.period, 2 * o.half_period);
        bool ok = false;
        const auto half = orbits_test::flow(mu, o.x0, o.ydot0, o.half_period, ok);
        ASSERT_TRUE(ok);
        EXPECT_NEAR(half[2], 0.0, 1E-9);
        EXPECT_LE(std::fabs(half[1]),
                  Settings{}.residual_bound + 1E-10 * std::fabs(o.slopes.ydot0));
        EXPECT_NEAR(o.C, orbits_test::jacobi_of_start(mu, o.x0, o.ydot0), 1E-14);
        EXPECT_EQ(o.nu, orbits::stability_index(o.trace));
        if (n > 0) {
            const Orbit& last = f.members[n - 1];
            EXPECT_GT((o.x0 - last.x0) * course.step, 0.0);
            EXPECT_GT((o.C - last.C) * course.C_sign, 0.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, FamilyCourse,
    testing::Values(Course{"Case1Outwards", 0, 2, 0.01, 20, -1},
                    Course{"Case1Inwards", 0, 2, -0.01, 20, +1},
                    Course{"Case3Outwards", 2, 2, -0.01, 12, +1},
                    // Towards the Earth C falls until trace(M) reaches 4, where it turns.
                    Course{"Case3InwardsToItsTurn", 2, 2, 0.01, 14, -1}),
    [](const testing::TestParamInfo<Course>& info) { return info.param.name; });

// Where C turns along the family, the monodromy matrix has its second pair at 1: trace 4.
TEST(Family, CTurnsWhereTheTraceIsFour) {
    const Family f = family_of(2, 2, 0.01, 20);
    ASSERT_EQ(f.end, Status::converged) << f.message;
    int turns = 0;
    for (std::size_t n = 1; n + 1 < f.members.size(); ++n) {
        const double before = f.members[n].C - f.members[n - 1].C;
        const double after = f.members[n + 1].C - f.members[n].C;
        if (before * after < 0) {
            ++turns;
            EXPECT_NEAR(f.members[n].trace, 4.0, 0.05) << f.members[n].message;
        }
    }
    EXPECT_EQ(turns, 1);
}

// The same family twice: the same members to the bit.
TEST(Family, IsReproducible) {
    const Family a = family_of(0, 2, 0.01, 6);
    const Family b = family_of(0, 2, 0.01, 6);
    ASSERT_EQ(a.members.size(), b.members.size());
    for (std::size_t n = 0; n < a.members.size(); ++n) {
        EXPECT_EQ(a.members[n].x0, b.members[n].x0);
        EXPECT_EQ(a.members[n].ydot0, b.members[n].ydot0);
        EXPECT_EQ(a.members[n].period, b.members[n].period);
    }
    EXPECT_EQ(a.message, b.message);
}

// The ways a family ends: its status, its line and how many members it kept.
struct End {
    std::string name;
    int index;
    int crossing;
    double step;
    int members;
    std::function<void(Settings&, FamilySettings&)> settle;
    Status status;
    std::size_t kept;
    std::string line;
};

void PrintTo(const End& e, std::ostream* os) {
    *os << e.name;
}

class FamilyEnds : public testing::TestWithParam<End> {};

TEST_P(FamilyEnds, WithItsStatusAndLine) {
    const End& e = GetParam();
    Settings settings;
    FamilySettings family;
    if (e.settle)
        e.settle(settings, family);
    const Family f = family_of(e.index, e.crossing, e.step, e.members, settings, family);
    EXPECT_EQ(f.end, e.status) << orbits::status_name(f.end);
    EXPECT_EQ(f.message, e.line);
    EXPECT_EQ(f.members.size(), e.kept);
    EXPECT_EQ(f.message.find('\n'), std::string::npos);
    EXPECT_LE(f.corrections, 40 * e.members);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FamilyEnds,
    testing::Values(
        End{"AllMembers", 0, 2, 0.01, 3, nullptr, Status::converged, 3,
            "3 members, x0 from 0.300000161 to 0.305629421, C from 0.0224983319 to 0.01105970057"},
        End{"IntoTheEarth", 2, 2, -0.01, 30, nullptr, Status::collision, 19,
            "the family ends after 19 members in a collision: the orbit from x0 = -2.000663028, "
            "ydot0 = 2.014142002 comes within 0.001 of the first primary at t = 3.157050175"},
        End{"PastTheJacobiBound", 0, 2, 0.01, 20, [](Settings&, FamilySettings& f) { f.C_min = 0; },
            Status::jacobi_bound, 4,
            "the family ends after 4 members: the next member has C = -0.0005998923914, below the "
            "least C of 0"},
        End{"NoStepPasses", 0, 2, 0.01, 5,
            [](Settings& s, FamilySettings& f) {
                s.max_iterations = 1;
                f.min_step = 1E-3;
            },
            Status::turning_point, 1,
            "the family ends after 1 member, no step passes: Newton's method did not close the "
            "orbit "
            "after 1 iteration from x0 = 0.3003469987, ydot0 = -2.534944587 (residual 6.11e-08)"},
        End{"FromAnOrbitThatDidNotClose", 0, 2, 0.01, 5,
            [](Settings& s, FamilySettings&) { s.residual_bound = 0; }, Status::invalid_start, 0,
            "no family from an orbit that did not close: Newton's method stalled after 6 "
            "iterations "
            "from x0 = 0.300000161, ydot0 = -2.536145505 (residual 4.81e-13)"},
        // Case 2 is so unstable (nu near 5000) that out there its residual cannot be brought below
        // the bound for any step.
        End{"Case2WhereItsResidualCannotFall", 1, 4, 0.01, 40, nullptr, Status::turning_point, 29,
            "the family ends after 29 members, no step passes: Newton's method diverged after 4 "
            "iterations from x0 = 2.969093349, ydot0 = -2.952114306 (residual 4.31e-10)"},
        End{"NoMembers", 0, 2, 0.01, 0, nullptr, Status::invalid_start, 0,
            "no family of 0 members"},
        End{"StepBelowTheLeast", 0, 2, 1E-7, 5, nullptr, Status::invalid_start, 0,
            "no family with a step of 1e-07 and a least step of 1e-06"}),
    [](const testing::TestParamInfo<End>& info) { return info.param.name; });

}  // namespace
