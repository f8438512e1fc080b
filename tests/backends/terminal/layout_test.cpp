// Where the 80-column screen stands in terminals of several sizes.

#include "backends/terminal/layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace backends::terminal {

using screen::kGraphicsRows;
using screen::kTextRows;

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

struct WrapCase {
    int columns, lines;
    std::vector<std::string> expected;
};

TEST(Wrap, BreaksAtBlanksAndKeepsWhatFits) {
    const std::string request = too_small_request(30, true);
    const WrapCase cases[] = {
        // Wide enough: one line, as it is.
        {100, 5, {request}},
        {20,
         5,
         {"trajek needs a", "terminal of at least", "80 x 30 for the", "orbit: please",
          "enlarge it"}},
        // Fewer lines than it needs: the first ones.
        {20, 2, {"trajek needs a", "terminal of at least"}},
        // A word longer than the line is cut.
        {5, 3, {"traje", "k", "needs"}},
        {20, 0, {}},
        {0, 5, {}},
    };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(wrap(request, c.columns, c.lines), c.expected) << c.columns << 'x' << c.lines;
    }
}

}  // namespace
}  // namespace backends::terminal
