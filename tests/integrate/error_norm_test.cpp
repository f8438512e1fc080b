// The error norm: each component's error scaled by its new value, or by TOL where the value is
// smaller, the largest ratio times |HC| plus 1E-20, and no measure where a ratio or a value is no
// number.

#include "integrate/error_norm.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Component {
    double E, Y;
};

struct NormCase {
    std::vector<Component> components;
    double TOL, HC, ERRMAX;
};

// ERRMAX of the components in turn; each Y also stands for its estimate.
double errmax(const NormCase& c) {
    integrate::ErrorNorm norm(c.TOL);
    for (const Component& k : c.components) {
        if (!norm.add(k.E, k.Y, k.Y)) {
            return integrate::ErrorNorm::not_finite().ERRMAX;
        }
    }
    const integrate::StepError e = norm.of_step(c.HC);
    EXPECT_EQ(e.estimate, e.ERRMAX);  // exact figures: the estimate is the measure itself
    return e.ERRMAX;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ErrorNorm, ScalesEachErrorByItsValueOrTheToleranceAndTakesTheLargest) {
    const NormCase cases[] = {
        // The largest ratio, not the largest error: 1/4 against 3/16.
        {{{1, 4}, {3, 16}}, 1e-8, 1, 0.25 + 1e-20},
        // A value below TOL is scaled by TOL, also 0 and -0, and a negative one by its magnitude.
        {{{1e-9, 1e-12}}, 1e-8, 1, 0.1 + 1e-20},
        {{{0.5, 0.0}, {0.25, -0.0}}, 1, 1, 0.5 + 1e-20},
        {{{-2, -8}}, 1e-8, 1, 0.25 + 1e-20},
        // |HC| scales the maximum; a step of 0 leaves the floor.
        {{{1, 2}}, 1e-8, -0.5, 0.25 + 1e-20},
        {{{1, 2}}, 1e-8, 0, 1e-20},
        // No components: the floor.
        {{}, 1e-8, 1, 1e-20},
    };
    for (const NormCase& c : cases) {
        EXPECT_EQ(errmax(c), c.ERRMAX) << c.ERRMAX;
    }
}

TEST(ErrorNorm, AnythingNotFiniteLeavesNoMeasure) {
    const NormCase cases[] = {
        {{{1, 2}, {1, kInf}}, 1e-8, 1, NAN}, {{{1, NAN}, {1, 2}}, 1e-8, 1, NAN},
        {{{kInf, 2}}, 1e-8, 1, NAN},         {{{NAN, 2}}, 1e-8, 1, NAN},
        {{{1e300, 1e-300}}, 1e-300, 1, NAN},  // the ratio overflows
    };
    for (const NormCase& c : cases) {
        EXPECT_TRUE(std::isnan(errmax(c)));
    }
}

}  // namespace
