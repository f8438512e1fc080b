// The world-to-pixel mapping: float bounds and scales, the product formed wide and rounded once,
// ties to even.

#include "screen/world_window.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "arith/extended.hpp"

namespace {

using arith::store;
using screen::WorldWindow;

// Case 1: window (-1.25, -1.25)-(1.25, 1.25), MU = 0.012155092.
TEST(WorldWindow, CaseOnePixels) {
    const auto w = WorldWindow::from_corners(-1.25F, -1.25F, 1.25F, 1.25F);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->sx, 255.6F);
    EXPECT_EQ(w->sy, 191.6F);
    const double mu = 0.012155092;
    struct Case {
        double x;
        double x_px;
    };
    const Case cases[] = {
        {-mu, 316}, {1 - mu, 572}, {0.8369151324, 533},  // the L1 marker
        {-1.25, 0}, {1.25, 639},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store(w->x_px(c.x)), c.x_px) << "x " << c.x;
    }
    // 479 - 1.25 * 191.6000061... = 239.4999924: y_px 239. Formed in float it would be 239.5,
    // which rounds to 240.
    EXPECT_EQ(store(w->y_px(0.0)), 239);
    EXPECT_EQ(store(w->y_px(1.25)), 0);
    EXPECT_EQ(store(w->y_px(-1.25)), 479);
}

// Products that the 64-bit significand rounds to exactly a half, which then goes to the even
// pixel, though the exact product lies a little above the half: a wider type, binary128 for
// one, would take the next pixel.
TEST(WorldWindow, PixelsNearAHalfFollowThe64BitRounding) {
    const auto w = WorldWindow::from_corners(-1.25F, -1.25F, 1.25F, 1.25F);
    ASSERT_TRUE(w);
    EXPECT_EQ(store(w->x_px(0x1.c0b35a3d6a6cep-6)), 326);  // 326.5 + 1.2E-20
    EXPECT_EQ(store(w->y_px(-0x1.05e102a8f32afp-2)), 288);
}

TEST(WorldWindow, CornersInEitherOrderGiveTheSameWindow) {
    const auto a = WorldWindow::from_corners(-1.0F, 2.0F, 3.0F, -4.0F);
    const auto b = WorldWindow::from_corners(3.0F, -4.0F, -1.0F, 2.0F);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->xmin, -1.0F);
    EXPECT_EQ(a->xmax, 3.0F);
    EXPECT_EQ(a->ymin, -4.0F);
    EXPECT_EQ(a->ymax, 2.0F);
    EXPECT_EQ(a->sx, b->sx);
    EXPECT_EQ(a->sy, b->sy);
}

TEST(WorldWindow, EqualCornersAreRefused) {
    EXPECT_FALSE(WorldWindow::from_corners(1.0F, 0.0F, 1.0F, 2.0F));
    EXPECT_FALSE(WorldWindow::from_corners(0.0F, 5.0F, 2.0F, 5.0F));
    // Distinct doubles that round to the same float are equal corners.
    EXPECT_FALSE(WorldWindow::from_corners(static_cast<float>(1.0), 0.0F,
                                           static_cast<float>(1.00000001), 2.0F));
}

TEST(WorldWindow, CornersWithoutAFiniteScaleAreRefused) {
    const float inf = std::numeric_limits<float>::infinity();
    // A double corner beyond the float range arrives as an infinity.
    EXPECT_FALSE(WorldWindow::from_corners(-1.0F, -1.0F, inf, 1.0F));
    EXPECT_FALSE(WorldWindow::from_corners(-1.0F, -inf, 1.0F, 1.0F));
    // 639 over a width of 1E-38 is beyond the float range.
    EXPECT_FALSE(WorldWindow::from_corners(0.0F, 0.0F, 1e-38F, 1.0F));
    // The narrowest and widest windows that still have a scale are kept.
    EXPECT_TRUE(WorldWindow::from_corners(0.0F, 0.0F, 1e-30F, 1e-30F));
    EXPECT_TRUE(WorldWindow::from_corners(-3e38F, -3e38F, 3e38F, 3e38F));
}

TEST(WorldWindow, ScaleIsTheWideQuotientRoundedToFloat) {
    const auto w = WorldWindow::from_corners(0.0F, 0.0F, 3.0F, 7.0F);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->sx, static_cast<float>(639.0L / 3.0L));
    EXPECT_EQ(w->sy, static_cast<float>(479.0L / 7.0L));
}

TEST(WorldWindow, HalfwayPixelsRoundToEven) {
    // sx = sy = 1 with the window 0..639, 0..479.
    const auto w = WorldWindow::from_corners(0.0F, 0.0F, 639.0F, 479.0F);
    ASSERT_TRUE(w);
    EXPECT_EQ(store(w->x_px(2.5)), 2);
    EXPECT_EQ(store(w->x_px(3.5)), 4);
    EXPECT_EQ(store(w->x_px(-0.5)), 0);
    EXPECT_EQ(store(w->y_px(0.5)), 478);  // 478.5
    EXPECT_EQ(store(w->y_px(1.5)), 478);  // 477.5
}

TEST(WorldWindow, FarPointsStayNumbers) {
    const auto w = WorldWindow::from_corners(0.0F, 0.0F, 1e-30F, 1e-30F);
    ASSERT_TRUE(w);
    // Some 6E332 pixels: beyond the range of a double, not of the extended format.
    EXPECT_TRUE(arith::isfinite(w->x_px(1e300)));
    EXPECT_TRUE(w->x_px(1e300) == arith::Ext{1e300} * w->sx);
    EXPECT_TRUE(arith::isnan(w->x_px(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
