// Where the 80-column screen stands in terminals of several sizes.

#include "screen/terminal/layout.hpp"

#include <gtest/gtest.h>

namespace screen::terminal {
namespace {

struct PlaceCase {
    int lines, columns, rows;
    Placement expected;
    bool pixel_picture = false;
};

TEST(Place, CentresOrRefuses) {
    const PlaceCase cases[] = {
        // Exactly the size needed: no margin.
        {25, 80, kTextRows, {true, 0, 0}},
        {30, 80, kGraphicsRows, {true, 0, 0}},
        // Larger: centred, an odd spare line or column going below and to the right.
        {40, 100, kTextRows, {true, 7, 10}},
        {40, 100, kGraphicsRows, {true, 5, 10}},
        {26, 81, kTextRows, {true, 0, 0}},
        // One line or column short.
        {24, 80, kTextRows, {}},
        {25, 79, kTextRows, {}},
        {29, 200, kGraphicsRows, {}},
        // A text screen fits where the orbit screen does not.
        {25, 80, kGraphicsRows, {}},
        // A picture in the terminal's pixels keeps the line below it free, so that the cursor
        // the terminal moves there scrolls nothing.
        {30, 80, kGraphicsRows, {}, true},
        {31, 80, kGraphicsRows, {true, 0, 0}, true},
        {32, 80, kGraphicsRows, {true, 1, 0}, true},
        {40, 100, kGraphicsRows, {true, 5, 10}, true},
    };
    for (const PlaceCase& c : cases) {
        const Placement got = place(c.lines, c.columns, c.rows, c.pixel_picture);
        EXPECT_EQ(got.fits, c.expected.fits) << c.lines << 'x' << c.columns << ' ' << c.rows;
        EXPECT_EQ(got.top, c.expected.top) << c.lines << 'x' << c.columns << ' ' << c.rows;
        EXPECT_EQ(got.left, c.expected.left) << c.lines << 'x' << c.columns << ' ' << c.rows;
    }
}

TEST(Place, AsksForTheLinesTheScreenNeeds) {
    EXPECT_EQ(too_small_request(lines_needed(kTextRows, false), false),
              "trajek needs a terminal of at least 80 x 25: please enlarge it");
    EXPECT_EQ(too_small_request(lines_needed(kGraphicsRows, false), true),
              "trajek needs a terminal of at least 80 x 30 for the orbit: please enlarge it");
    EXPECT_EQ(too_small_request(lines_needed(kGraphicsRows, true), true),
              "trajek needs a terminal of at least 80 x 31 for the orbit: please enlarge it");
}

}  // namespace
}  // namespace screen::terminal
