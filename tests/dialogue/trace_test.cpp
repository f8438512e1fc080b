// The trace lines: 17 significant digits, enough to read back every double exactly.

#include "dialogue/trace.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Checks the CSV text that a trace puts on a stream: constructing it writes the header, and step()
// adds a row with the time and elements 1 to 4 of the state. Whole strings are compared, so a
// wrong separator or a missing newline fails too.
TEST(Trace, StartsWithTheHeaderLine) {
    std::ostringstream out;
    dialogue::Trace trace(out);
    EXPECT_EQ(out.str(), "t,x,xdot,y,ydot\n");
}

TEST(Trace, WritesTimeAndTheFourStateComponentsWithSeventeenDigits) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {0.1, "0.10000000000000001"},
        {5.349501906, "5.3495019060000004"},
        {-6.6625265814464468e-05, "-6.6625265814464468e-05"},
        {1e300, "1.0000000000000001e+300"},
        {123456789012345678.0, "1.2345678901234568e+17"},
        {std::numeric_limits<double>::denorm_min(), "4.9406564584124654e-324"},
    };
    for (const Row& row : rows) {
        std::ostringstream out;
        dialogue::Trace trace(out);
        model::State Y{};
        Y[1] = row.value;
        Y[2] = -1.5;
        Y[3] = 2.0;
        Y[4] = 0.25;
        Y[5] = 99.0;  // not part of the state
        trace.step(row.value, Y);
        const std::string text = row.text;
        EXPECT_EQ(out.str(), "t,x,xdot,y,ydot\n" + text + "," + text + ",-1.5,2,0.25\n");
        // Reading the text back must give the same double. As == takes -0 and 0 for equal, the
        // sign of zero rests on the string comparison above.
        EXPECT_EQ(std::strtod(row.text, nullptr), row.value) << row.text;
    }
}

}  // namespace
