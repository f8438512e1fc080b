// Circle outlines against drawn fixtures, and circles far bigger than the screen.

#include "screen/circle_outline.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

using screen::Frame;

// Draws circle outlines in colour 15 on blank graphics frames and checks the pixels. Small circles
// are compared with pictures made of text, which around cuts out of the frame, while lit_pixels
// counts over the whole frame and so finds strays outside the cut. The last tests use radii so
// large that a loop over the whole circumference would not end in any useful time.
Frame graphics_frame() {
    Frame f;
    f.mode = screen::DisplayMode::Graphics;
    return f;
}

// The square of side 2 * half + 1 around (cx, cy), 'X' for colour 15, '.' for 0.
std::vector<std::string> around(const Frame& f, int cx, int cy, int half) {
    std::vector<std::string> rows;
    for (int y = cy - half; y <= cy + half; ++y) {
        std::string row;
        for (int x = cx - half; x <= cx + half; ++x) {
            // The index is not checked against the frame, so the whole square must lie on the
            // screen. Any colour other than 15 also shows as '.'.
            row += f.pixels[static_cast<std::size_t>(y * screen::kWidth_px + x)] == 15 ? 'X' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

int lit_pixels(const Frame& f) {
    int count = 0;
    for (const auto p : f.pixels) {
        // Counts every colour but 0, including a wrong one that around would show as blank.
        count += p != 0 ? 1 : 0;
    }
    return count;
}

TEST(CircleOutline, RadiusOne) {
    Frame f = graphics_frame();
    screen::draw_circle_outline(f, 100, 100, 1, 15);
    EXPECT_EQ(around(f, 100, 100, 2), (std::vector<std::string>{
                                          ".....",
                                          "..X..",
                                          ".X.X.",
                                          "..X..",
                                          ".....",
                                      }));
}

TEST(CircleOutline, RadiusTwo) {
    Frame f = graphics_frame();
    screen::draw_circle_outline(f, 572, 239, 2, 15);
    EXPECT_EQ(around(f, 572, 239, 3), (std::vector<std::string>{
                                          ".......",
                                          "..XXX..",
                                          ".X...X.",
                                          ".X...X.",
                                          ".X...X.",
                                          "..XXX..",
                                          ".......",
                                      }));
    // The picture holds twelve crosses, three on each side, so nothing was drawn elsewhere.
    EXPECT_EQ(lit_pixels(f), 12);
}

TEST(CircleOutline, RadiusFive) {
    Frame f = graphics_frame();
    screen::draw_circle_outline(f, 316, 239, 5, 15);
    EXPECT_EQ(around(f, 316, 239, 5), (std::vector<std::string>{
                                          "...XXXXX...",
                                          "..X.....X..",
                                          ".X.......X.",
                                          "X.........X",
                                          "X.........X",
                                          "X.........X",
                                          "X.........X",
                                          "X.........X",
                                          ".X.......X.",
                                          "..X.....X..",
                                          "...XXXXX...",
                                      }));
    // Five pixels at the top, five at the bottom and two in each of the nine rows between: 5 + 5 +
    // 18 = 28.
    EXPECT_EQ(lit_pixels(f), 28);
}

TEST(CircleOutline, ClippedAtTheEdges) {
    Frame f = graphics_frame();
    screen::draw_circle_outline(f, 0, 0, 2, 15);
    // Only the quarter with x >= 0 and y >= 0 remains: (2,0) (2,1) (1,2) (0,2).
    EXPECT_EQ(lit_pixels(f), 4);
    // The square is centred on (2, 2) to start exactly at the screen's corner; its first row is y
    // = 0, where only (2, 0) is lit.
    EXPECT_EQ(around(f, 2, 2, 2)[0], "..X..");
}

TEST(CircleOutline, HugeRadiusIsAStraightRowAcrossTheScreen) {
    // The top of a circle of radius 1E12 whose centre lies 1E12 + 240 pixels below row 0.
    Frame f = graphics_frame();
    // The top lies at centre minus radius, row 240. At the screen's edge, 320 pixels aside, the
    // circle has dropped by 320 * 320 / 2E12, about 5E-8 pixels, so the row stays the same all the
    // way.
    screen::draw_circle_outline(f, 320, arith::Ext{1e12} + 240, 1e12, 15);
    EXPECT_EQ(lit_pixels(f), 640);
    for (int x = 0; x < screen::kWidth_px; ++x) {
        EXPECT_EQ(f.pixels[static_cast<std::size_t>(240 * screen::kWidth_px + x)], 15);
    }
}

TEST(CircleOutline, EnormousCirclesFinish) {
    Frame f = graphics_frame();
    screen::draw_circle_outline(f, 320, 240, 1e30, 15);  // all of the screen inside
    // The origin is about 1.41E30 away from this centre, more than the radius, so the screen lies
    // outside the circle.
    screen::draw_circle_outline(f, -1e30, 1e30, 1e30, 15);
    // About 3.2E616, which in double arithmetic would be infinity.
    const arith::Ext beyond_double = arith::Ext{DBL_MAX} * DBL_MAX;
    screen::draw_circle_outline(f, beyond_double, -beyond_double, beyond_double, 15);
    EXPECT_EQ(lit_pixels(f), 0);
}

}  // namespace
