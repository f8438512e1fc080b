// The graphics surface through the screen: modes, the window fault, points and circles in world
// units, and the fault report.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "screen/program_end.hpp"
#include "screen_fixture.hpp"

namespace {

using screen_test::ScreenFixture;

// Counts every pixel whose colour index is not 0. Glyphs are drawn as pixels too, so a test that
// wants an exact count of drawn points must print nothing first.
int lit_pixels(const screen::Frame& f) {
    int count = 0;
    for (const auto p : f.pixels) {
        count += p != 0 ? 1 : 0;
    }
    return count;
}

TEST(ScreenGraphics, EnterAndLeaveClearAndHome) {
    ScreenFixture f;
    f.screen.print("text");
    f.screen.enter_graphics();
    EXPECT_TRUE(f.screen.frame().graphics());
    EXPECT_EQ(f.screen.frame().rows(), 30);
    EXPECT_EQ(f.screen.frame().height_px(), 480);
    EXPECT_EQ(lit_pixels(f.screen.frame()), 0);
    // Row 30 exists only in graphics mode. The seven letters end at column 24, well short of a
    // wrap that could scroll the screen.
    f.screen.locate(30, 18);
    f.screen.print("caption");
    EXPECT_EQ(f.row(30), std::string(17, ' ') + "caption");
    f.screen.leave_graphics();
    EXPECT_FALSE(f.screen.frame().graphics());
    EXPECT_EQ(f.screen.frame().rows(), 25);
    EXPECT_EQ(lit_pixels(f.screen.frame()), 0);
    // No locate comes before this print, so finding it on row 1 shows that leaving graphics also
    // moved the cursor up from row 30.
    f.screen.print("home");
    EXPECT_EQ(f.row(1), "home");
}

TEST(ScreenGraphics, CaseOneMarkerAndPrimaries) {
    ScreenFixture f;
    f.screen.enter_graphics();
    f.screen.window(-1.25F, -1.25F, 1.25F, 1.25F);
    // x is (0.8369151324 + 1.25) * 255.6 = 533.4, so column 533; y falls just under 239.5, so row
    // 239.
    f.screen.pset(0.8369151324, 0.0);
    EXPECT_EQ(f.pixel(533, 239), 15);
    EXPECT_EQ(lit_pixels(f.screen.frame()), 1);

    const double mu = 0.012155092;
    // The radius follows the vertical scale: 0.025 * 191.6 = 4.79 rounds to 5 and 0.01 * 191.6 =
    // 1.92 to 2. The horizontal scale of 255.6 would give 6 and 3.
    f.screen.circle(-mu, 0.0, 0.025F);
    f.screen.circle(1 - mu, 0.0, 0.01F);
    // Radius 5 around column 316, radius 2 around column 572, both on row 239.
    EXPECT_EQ(f.pixel(316 - 5, 239), 15);
    EXPECT_EQ(f.pixel(316 + 5, 239), 15);
    EXPECT_EQ(f.pixel(316, 239 - 5), 15);
    EXPECT_EQ(f.pixel(316, 239 + 5), 15);
    EXPECT_EQ(f.pixel(572 - 2, 239), 15);
    EXPECT_EQ(f.pixel(572 + 2, 239), 15);
    EXPECT_EQ(f.pixel(572, 239 - 2), 15);
    EXPECT_EQ(f.pixel(572, 239 + 2), 15);
    // The sum holds because the marker and the two outlines, of 28 and 12 pixels, share no pixel.
    EXPECT_EQ(lit_pixels(f.screen.frame()), 1 + 28 + 12);
}

TEST(ScreenGraphics, RadiusThatRoundsToZeroDrawsAsOne) {
    ScreenFixture f;
    f.screen.enter_graphics();
    // One unit is one pixel here, so the radius of 0.2 rounds to 0, and world y 379 is row 479 -
    // 379 = 100.
    f.screen.window(0.0F, 0.0F, 639.0F, 479.0F);
    f.screen.circle(100.0, 379.0, 0.2F);
    EXPECT_EQ(lit_pixels(f.screen.frame()), 4);
    EXPECT_EQ(f.pixel(101, 100), 15);
}

TEST(ScreenGraphics, OffSurfacePointsAreSkipped) {
    ScreenFixture f;
    f.screen.enter_graphics();
    f.screen.window(-1.25F, -1.25F, 1.25F, 1.25F);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 2.0 maps to column 831 or row -144, too far out for a circle 2 pixels in radius to reach the
    // surface. The huge values, NaN and the infinities fit no int, so they have to be rejected
    // before any conversion to one.
    for (const double v : {2.0, -2.0, 1e300, -1e300, nan, inf, -inf}) {
        f.screen.pset(v, 0.0);
        f.screen.pset(0.0, v);
        f.screen.circle(v, 0.0, 0.01F);
        f.screen.circle(0.0, v, 0.01F);
    }
    EXPECT_EQ(lit_pixels(f.screen.frame()), 0);
}

TEST(ScreenGraphics, CircleOfAHugeRadiusFinishes) {
    ScreenFixture f;
    f.screen.enter_graphics();
    f.screen.window(-1e-20F, -1e-20F, 1e-20F, 1e-20F);  // some 1E22 pixels per unit
    // The radius is about 2.4E22 pixels, more than a 64-bit integer holds. A walk along such an
    // outline would practically never end, and no part of it crosses the surface.
    f.screen.circle(0.0, 0.0, 1.0F);
    f.screen.circle(0.0, 0.0, std::numeric_limits<float>::max());
    f.screen.circle(0.0, 0.0, std::numeric_limits<float>::infinity());
    EXPECT_EQ(lit_pixels(f.screen.frame()), 0);
}

TEST(ScreenGraphics, PointsGoOverText) {
    ScreenFixture f;
    f.screen.enter_graphics();
    // The y corners are given top first, which yields the same window as the other order: world
    // (1, 478) is pixel (1, 1), inside the first character cell.
    f.screen.window(0.0F, 479.0F, 639.0F, 0.0F);
    f.screen.print("X0 = ");
    f.screen.pset(1.0, 478.0);
    EXPECT_EQ(f.pixel(1, 1), 15);
    // The text grid is kept apart from the pixels, so a point drawn over a character leaves the
    // row's text as it was.
    EXPECT_EQ(f.row(1), "X0 =");
}

TEST(ScreenGraphics, EqualCornersAreFaultFive) {
    ScreenFixture f;
    f.screen.enter_graphics();
    // One flat axis is enough for a refusal, since its scale would divide by zero. Reversed
    // corners are fine.
    EXPECT_FALSE(screen::Screen::window_accepts(1.0F, 0.0F, 1.0F, 2.0F));
    EXPECT_FALSE(screen::Screen::window_accepts(0.0F, 2.0F, 1.0F, 2.0F));
    EXPECT_TRUE(screen::Screen::window_accepts(0.0F, 2.0F, 1.0F, 0.0F));
    try {
        f.screen.window(1.0F, 0.0F, 1.0F, 2.0F);
        FAIL() << "no fault";
    } catch (const screen::Fault& fault) {
        EXPECT_EQ(fault.number, 5);
    }
}

TEST(ScreenGraphics, FaultReportInTextModeOnItsOwnLine) {
    ScreenFixture f;
    f.screen.enter_graphics();
    f.screen.pset(1.0, 1.0);
    // Leaving graphics clears the screen and homes the cursor, which is why the message stands on
    // row 1.
    f.screen.report_fault(screen::Fault{5, "WINDOW"});
    EXPECT_FALSE(f.screen.frame().graphics());
    EXPECT_GT(lit_pixels(f.screen.frame()), 0);  // the message itself
    EXPECT_EQ(f.row(1), "Error 5 at pgm-ctr: WINDOW");
    EXPECT_EQ(f.row(2), "");
}

TEST(ScreenGraphics, FaultReportEvenAfterABreak) {
    ScreenFixture f{"\\c"};
    EXPECT_EQ(screen_test::end_of([&] { f.screen.print("x"); }), screen_test::kBreak);
    // A break stays in force once reached, so this call must write without checking for it;
    // otherwise InputEnded would escape and fail the test.
    f.screen.report_fault(screen::Fault{5, "WINDOW"});
    EXPECT_EQ(f.row(1), "Error 5 at pgm-ctr: WINDOW");
}

}  // namespace

namespace {

// A cross with an outline on a shaded surface: the plus in its colour, every pixel next to it
// (corners included) in the outline's, nothing further; at the surface's corner the pixels off
// the surface are skipped.
TEST(ScreenGraphics, AnOutlinedCrossHasARingAroundThePlusOnly) {
    // Arms of 2 give 1 + 4 * 2 = 9 plus pixels. With their neighbours they cover 21 + 21 - 9 = 33,
    // leaving 24 for the ring. At the corner one quadrant remains: 5 of 12, leaving 7.
    struct Row {
        double x, y;
        int plus, ring;
    };
    for (const Row row : {Row{10, 10, 9, 24}, Row{0, 0, 5, 7}}) {
        ScreenFixture f;
        f.screen.enter_graphics();
        // Shading everything in colour 1 lets the outline's colour 0 be told from untouched
        // background.
        f.screen.shade([](double, double) { return true; }, 1, 3);
        f.screen.cross(row.x, row.y, 2, 12, 0);
        int plus = 0;
        int ring = 0;
        int other = 0;
        for (const auto p : f.screen.frame().pixels) {
            plus += p == 12 ? 1 : 0;
            ring += p == 0 ? 1 : 0;
            other += p != 12 && p != 0 && p != 1 ? 1 : 0;
        }
        EXPECT_EQ(plus, row.plus) << row.x;
        EXPECT_EQ(ring, row.ring) << row.x;
        EXPECT_EQ(other, 0) << row.x;
    }
}

}  // namespace
