// Reading a frame back: the text dump and the composed cursor.

#include "screen/frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Checks that text_dump cuts trailing blanks but keeps leading ones, with one line for each of 25
// text or 30 graphics rows, and that compose adds the cursor to a copy of the pixels.
TEST(Frame, TextDumpTrimsEachRowAndHasOneLinePerRow) {
    screen::Frame frame;
    frame.cells.fill(' ');
    frame.cells[0] = 'a';
    frame.cells[5] = 'b';
    frame.cells[24 * screen::kColumns + 79] = 'z';
    EXPECT_EQ(screen::text_dump(frame),
              "a    b\n" + std::string(23, '\n') + std::string(79, ' ') + "z\n");
    frame.mode = screen::DisplayMode::Graphics;
    const std::string graphics = screen::text_dump(frame);
    EXPECT_EQ(std::count(graphics.begin(), graphics.end(), '\n'), 30);
}

TEST(Frame, ComposeDrawsTheCursorAsAnUnderline) {
    screen::Frame frame;
    frame.pixels[0] = 4;
    // The last cell, counted from 1: its left edge is 79 * 8 = 632 and its top 24 * 16 = 384.
    frame.cursor = screen::CellPos{25, 80};
    screen::Pixels out{};
    screen::compose(frame, out);
    EXPECT_EQ(out[0], 4);
    for (int y = 384; y < 400; ++y) {
        for (int x = 632; x < 640; ++x) {
            EXPECT_EQ(out[static_cast<std::size_t>(y * 640 + x)], y >= 398 ? 7 : 0);
        }
    }
    EXPECT_EQ(std::count(out.begin(), out.end(), 7), 16);
    // Without a cursor, the pixels as they are.
    frame.cursor.reset();
    screen::compose(frame, out);
    EXPECT_EQ(out, frame.pixels);
}

}  // namespace
