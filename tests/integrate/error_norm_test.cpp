// The error norm's pieces: each component's error scaled by its new value, or by TOL where the
// value is smaller, and the largest ratio times |HC| plus 1E-20.

#include "integrate/error_norm.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct NormCase {
    double E, Y, TOL, HC, ERRMAX;
};

TEST(ErrorNorm, ScalesTheErrorByItsValueOrTheTolerance) {
    const NormCase cases[] = {
        {1, 4, 1e-8, 1, 0.25 + 1e-20},
        // A value below TOL is scaled by TOL, 0 and -0 too, and a negative one by its magnitude,
        // as is a negative error.
        {1e-9, 1e-12, 1e-8, 1, 0.1 + 1e-20},
        {0.5, 0.0, 1, 1, 0.5 + 1e-20},
        {0.5, -0.0, 1, 1, 0.5 + 1e-20},
        {-2, -8, 1e-8, 1, 0.25 + 1e-20},
        // |HC| scales the ratio; a step of 0 leaves the floor, as does an error of 0.
        {1, 2, 1e-8, -0.5, 0.25 + 1e-20},
        {1, 2, 1e-8, 0, 1e-20},
        {0, 2, 1e-8, 1, 1e-20},
        // The floor is added after the product, in the extended intermediate.
        {1e-21, 1, 1e-8, 1, 1.1e-20},
    };
    for (const NormCase& c : cases) {
        const double ratio = integrate::error_ratio(c.E, integrate::error_scale(c.Y, c.TOL));
        const double estimate = integrate::error_ratio_estimate(c.E, c.Y, c.TOL);
        const integrate::StepError e = integrate::error_measure(c.HC, ratio, estimate);
        EXPECT_EQ(e.ERRMAX, c.ERRMAX) << c.E << " " << c.Y;
        EXPECT_EQ(e.estimate, c.ERRMAX) << c.E << " " << c.Y;  // exact here: the same figure
    }
}

// A ratio that overflows is no number the stepper may keep.
TEST(ErrorNorm, ARatioBeyondTheDoublesIsNotFinite) {
    EXPECT_FALSE(
        std::isfinite(integrate::error_ratio(1e300, integrate::error_scale(1e-300, 1e-300))));
    EXPECT_TRUE(std::isnan(integrate::no_measure().ERRMAX));
}

}  // namespace
