// The trace: 17 significant digits, enough to read back every double exactly, in a file that is
// put in place whole once the run is over, and whose every failure is reported.

#include "records/trace.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "output/output_folder.hpp"

namespace {

using output_test::OutputFolder;
using output_test::slurp;

TEST(Trace, WritesTimeAndTheFourStateComponentsWithSeventeenDigits) {
    struct Row {
        double value;
        const char* text;
    };
    // The notation is that of printf's %.17g: an exponent is written below 1e-4 and from 1e17 on,
    // so the value near -6.66e-05 and the 18-digit integer have one and 5.349501906 has none.
    // Trailing zeros are dropped.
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
        model::State Y{};
        Y[1] = row.value;
        Y[2] = -1.5;
        Y[3] = 2.0;
        Y[4] = 0.25;
        Y[5] = 99.0;  // not part of the state
        const std::string text = row.text;
        EXPECT_EQ(records::trace_line(row.value, Y), text + "," + text + ",-1.5,2,0.25\n");
        // -0.0 equals 0.0 in this comparison, so the sign of zero is checked by the text above
        // alone.
        EXPECT_EQ(std::strtod(row.text, nullptr), row.value) << row.text;
    }
}

TEST(Trace, TheFileHasTheHeaderAndItsLinesOnlyOnceFinished) {
    const OutputFolder folder;
    const std::string path = folder.file("t.csv");
    records::Trace trace(path);
    model::State Y{};
    Y[1] = 1.0;
    trace.step(0.5, Y);
    EXPECT_TRUE(folder.names().empty());  // the file is unnamed until the end
    // slurp gives an empty string for a path that has no file yet.
    EXPECT_EQ(slurp(path), "");
    trace.finish();
    EXPECT_EQ(slurp(path), "t,x,xdot,y,ydot\n0.5,1,0,0,0\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"t.csv"});
}

TEST(Trace, AFullDiskIsReportedByTheStepOrTheFinishThatMeetsIt) {
    records::Trace short_trace("/dev/full");
    // /dev/full can be opened but refuses writes with "no space left"; until a flush meets that,
    // nothing has failed.
    EXPECT_FALSE(short_trace.failed());
    try {
        short_trace.finish();
        ADD_FAILURE() << "the flush of a full disk passed";
    } catch (const output::OutputError& error) {
        EXPECT_STREQ(error.what(), "cannot write /dev/full: No space left on device");
    }
    records::Trace long_trace("/dev/full");
    const model::State Y{};
    // Each line is at least 10 bytes and all of them together about 1.39 million, more than the
    // trace may hold back, so a step must meet the full disk before finish is called.
    EXPECT_THROW(
        for (int i = 0; i < 100000; ++i) { long_trace.step(i, Y); }, output::OutputError);
    // The failure outlasts the exception: failed() still answers true after the throw.
    EXPECT_TRUE(long_trace.failed());
}

}  // namespace
