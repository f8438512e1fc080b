// The page's words and places for a picture: its name as the header rows print its start, and the
// libration points' pixels where the orbit screen draws their crosses, checked against the real
// dialogue's screen.

#include "page/announce_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dialogue/dialogue_fixture.hpp"
#include "dialogue/orbit_display.hpp"
#include "dialogue/run_settings.hpp"
#include "model/deriv.hpp"
#include "records/drawing_progress.hpp"

namespace {

using dialogue_test::choose;
using dialogue_test::run_dialogue;

// The answers in the order they are typed: case, tolerance, x0, y0, xdot0, ydot0, mass ratio,
// lower left corner, upper right corner, first time, last time, step. Each ends in a backslash and
// an n, two characters, not a line feed.
constexpr const char* kCaseFour =
    "x4\\n1D-8\\n.5\\n0\\n0\\n.5\\n.012277471\\n-1.5,-1.2\\n1.5,1.2\\n0\\n6.3\\n.01\\n";

TEST(PictureName, NamesTheCaseAndItsStartAsTheHeaderPrintsIt) {
    struct Case {
        std::string keys;
        std::string name;
    };
    const std::vector<Case> table = {
        {choose(1),
         "Orbit about L1, case 1, x0 = .300000161, y0 = 0, xdot0 = 0, ydot0 = -2.536145497"},
        {choose(2), "Orbit about L2, case 2, "},
        {choose(3), "Orbit about L3, case 3, "},
        {kCaseFour, "Orbit of case 4, x0 = .5, y0 = 0, xdot0 = 0, ydot0 = .5"},
    };
    for (const Case& c : table) {
        records::DrawingProgress progress;
        dialogue::RunSettings settings;
        settings.progress = &progress;
        const dialogue_test::DialogueRun run = run_dialogue(c.keys, settings);
        const std::string name = page::picture_name(progress.record);
        // Only the start of the name is compared, so the rows of cases 2 and 3 leave their numbers
        // to the loop below.
        EXPECT_EQ(name.substr(0, c.name.size()), c.name) << c.keys;
        // Each number is the header's own text.
        for (const char* field : {"x0 = ", "y0 = ", "xdot0 = ", "ydot0 = "}) {
            const std::size_t at = name.find(field) + std::string(field).size();
            // The last field has no comma after it: find gives npos, and substr then runs to the
            // end of the name.
            const std::string number = name.substr(at, name.find(',', at) - at);
            // The space before, and the space or line end after, keep .5 from matching inside a
            // longer number such as .55.
            const bool shown = run.text.find(" " + number + " ") != std::string::npos ||
                               run.text.find(" " + number + "\n") != std::string::npos;
            EXPECT_TRUE(shown) << number << " is not on the header of " << c.keys << ":\n"
                               << run.text;
        }
    }
}

constexpr int kCrossColour = dialogue::kLibrationColour;

TEST(LibrationPixels, AreTheCentresOfTheCrossesTheScreenDraws) {
    for (const std::string& keys : {choose(1), choose(3), std::string(kCaseFour)}) {
        records::DrawingProgress progress;
        dialogue::RunSettings settings;
        settings.views.libration = true;
        settings.progress = &progress;
        const dialogue_test::DialogueRun run = run_dialogue(keys, settings);
        std::array<int, 10> pixels{};
        ASSERT_TRUE(page::libration_pixels(progress.record, model::MU, pixels)) << keys;
        int seen = 0;
        for (int i = 0; i < 5; ++i) {
            const int col = pixels[2 * i];
            const int row = pixels[2 * i + 1];
            // A point outside the window or near its edge is skipped, not failed. The bounds keep
            // the probes below, two pixels out, within columns 1 to 638 and rows 1 to 398.
            if (col < 3 || col >= 637 || row < 3 || row >= 397) {
                continue;
            }
            ++seen;
            // The arms' ends lie under nothing else in these pictures; a pixel off, they would
            // not all be the cross's.
            for (const auto& [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}}) {
                EXPECT_EQ(run.pixel(col + dx, row + dy), kCrossColour)
                    << "L" << i + 1 << " at " << col << "," << row << " for " << keys;
            }
            // A diagonal neighbour in another colour tells a cross from a filled block.
            EXPECT_NE(run.pixel(col + 1, row + 1), kCrossColour) << "L" << i + 1;
        }
        // Without this, a run whose points were all skipped would pass unchecked.
        EXPECT_GE(seen, 3) << keys;
    }
}

TEST(LibrationPixels, NoneWithoutAWindow) {
    records::DrawingRecord record;  // all corners 0
    std::array<int, 10> pixels{};
    // Corners all 0 make a window of no width or height, which gives no scale from places to
    // pixels.
    EXPECT_FALSE(page::libration_pixels(record, 0.012155092, pixels));
}

}  // namespace
