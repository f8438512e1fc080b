// The text grid: wrapping, the item rule, the deferred wrap at column 80, scrolling, tabulation,
// and the pixels the characters are drawn with.

#include <gtest/gtest.h>

#include <string>

#include "screen/font.hpp"
#include "screen_fixture.hpp"

namespace {

using screen_test::ScreenFixture;

// Tests pass n as the cells left of a column counted from one, so text at column 33 has blanks(32)
// before it. n must not be negative, as the cast would turn it into a huge length.
std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

TEST(ScreenText, StartsClearedWithTwentyFiveRows) {
    ScreenFixture f;
    // The dump drops the trailing blanks of each row, so a cleared screen is 25 bare line ends.
    EXPECT_EQ(screen::text_dump(f.screen.frame()), std::string(25, '\n'));
    EXPECT_FALSE(f.screen.frame().graphics());
    EXPECT_EQ(f.screen.frame().height_px(), 400);
}

TEST(ScreenText, LocateCountsFromOne) {
    ScreenFixture f;
    f.screen.locate(5, 33);
    f.screen.print("Program TRAJEK");
    EXPECT_EQ(f.row(5), blanks(32) + "Program TRAJEK");
}

TEST(ScreenText, ItemThatFitsAnEmptyLineStartsANewOne) {
    ScreenFixture f;
    f.screen.locate(3, 75);
    f.screen.print("0123456789");  // 6 columns left, 10 needed
    EXPECT_EQ(f.row(3), "");
    EXPECT_EQ(f.row(4), "0123456789");
}

TEST(ScreenText, ItemThatFitsExactlyStaysOnTheLine) {
    ScreenFixture f;
    // Columns 71 to 80 are exactly 10 cells. A fit test that is one cell too strict would move the
    // item down.
    f.screen.locate(3, 71);
    f.screen.print("0123456789");
    EXPECT_EQ(f.row(3), blanks(70) + "0123456789");
    EXPECT_EQ(f.row(4), "");
}

TEST(ScreenText, ItemLongerThanALineWrapsWhereItStands) {
    ScreenFixture f;
    // Moving to a fresh line would not make 100 characters fit, so the item starts at column 11:
    // 70 cells fill row 1 and 30 go on.
    f.screen.locate(1, 11);
    f.screen.print(std::string(100, 'a'));
    EXPECT_EQ(f.row(1), blanks(10) + std::string(70, 'a'));
    EXPECT_EQ(f.row(2), std::string(30, 'a'));
}

TEST(ScreenText, NumberIsOneItem) {
    ScreenFixture f;
    // The header's second column: 18 cells left from column 63.
    f.screen.locate(1, 55);
    f.screen.print("XDOT0 = ");
    f.screen.print_number(-2.536145497);
    // The label fills columns 55 to 62 and the 12 characters of the number end at column 74.
    EXPECT_EQ(f.row(1), blanks(54) + "XDOT0 = -2.536145497");
    f.screen.locate(2, 55);
    f.screen.print("XDOT0 = ");
    f.screen.print_number(-1.23456789012345e-100);  // 22 characters
    // The number moves down whole because 22 is more than 18. The label's own last blank is
    // missing here since the row is read without trailing blanks.
    EXPECT_EQ(f.row(2), blanks(54) + "XDOT0 =");
    EXPECT_EQ(f.row(3), "-1.23456789012345E-100");
}

TEST(ScreenText, FullRowThenLineEndMovesDownOnce) {
    ScreenFixture f;
    f.screen.print(std::string(80, 'x'));
    // The wrap after column 80 is still pending, and the line end uses it up. Wrapping at once
    // would put "next" on row 3.
    f.screen.newline();
    f.screen.print("next");
    EXPECT_EQ(f.row(1), std::string(80, 'x'));
    EXPECT_EQ(f.row(2), "next");
}

TEST(ScreenText, FullRowThenTextContinuesOnTheNextRow) {
    ScreenFixture f;
    f.screen.print(std::string(80, 'x'));
    f.screen.print("y");
    EXPECT_EQ(f.row(2), "y");
    EXPECT_EQ(f.row(3), "");
}

TEST(ScreenText, PauseLineOnTheLastRowDoesNotScroll) {
    ScreenFixture f;
    f.screen.print("top");
    f.screen.locate(25, 1);
    // The tab leaves the cursor at column 25 and the 29 characters end at column 53, so nothing
    // reaches the edge.
    f.screen.tab(25);
    f.screen.print("< press any key to continue >");
    EXPECT_EQ(f.row(1), "top");
    EXPECT_EQ(f.row(25), blanks(24) + "< press any key to continue >");
}

TEST(ScreenText, FullLastRowDoesNotScrollUntilMoreComes) {
    ScreenFixture f;
    f.screen.print("top");
    f.screen.locate(25, 1);
    f.screen.print(std::string(80, 'z'));
    EXPECT_EQ(f.row(1), "top");
    EXPECT_EQ(f.row(25), std::string(80, 'z'));
    // Only this character carries out the pending wrap, which scrolls the full row up to 24 and
    // pushes "top" off.
    f.screen.print("!");
    EXPECT_EQ(f.row(1), "");
    EXPECT_EQ(f.row(24), std::string(80, 'z'));
    EXPECT_EQ(f.row(25), "!");
}

TEST(ScreenText, LineEndOnTheBottomRowScrolls) {
    ScreenFixture f;
    f.screen.print("first");
    f.screen.newline();
    f.screen.print("second");
    f.screen.locate(25, 1);
    f.screen.print("last");
    f.screen.newline();
    f.screen.print("new");
    EXPECT_EQ(f.row(1), "second");
    EXPECT_EQ(f.row(24), "last");
    EXPECT_EQ(f.row(25), "new");
}

TEST(ScreenText, ScrollingMovesThePixelsToo) {
    ScreenFixture f;
    f.screen.locate(25, 1);
    f.screen.print("A");
    f.screen.newline();
    const screen::Glyph& a = screen::glyph('A');
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Bit 7 of a glyph byte is the leftmost pixel, hence the shift by 7 - x.
            const int lit = (a[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
            EXPECT_EQ(f.pixel(x, 23 * 16 + y), lit != 0 ? 7 : 0);
            EXPECT_EQ(f.pixel(x, 24 * 16 + y), 0);
        }
    }
}

struct TabRow {
    int start_col;
    int tab_col;
    int row;  // where the next text lands
    int col;
};

TEST(ScreenText, TabTable) {
    const TabRow rows[] = {
        {1, 25, 1, 25},   // blanks up to the column
        {25, 25, 1, 25},  // already there: nothing
        {30, 25, 2, 25},  // past it: a line break first
        {80, 80, 1, 80}, {1, 1, 1, 1},
    };
    for (const TabRow& r : rows) {
        // A fresh screen for each case keeps the cursor and text of one from reaching the next.
        ScreenFixture f;
        f.screen.locate(1, r.start_col);
        f.screen.tab(r.tab_col);
        // The mark shows where the tab left the cursor, since trailing blanks alone would not
        // appear in the row.
        f.screen.print("#");
        EXPECT_EQ(f.row(r.row), blanks(r.col - 1) + "#")
            << "from column " << r.start_col << " to " << r.tab_col;
    }
}

TEST(ScreenText, TabAfterAFullRowGoesToTheNextRowOnce) {
    ScreenFixture f;
    f.screen.print(std::string(80, 'x'));
    // The cursor is past column 5 with a wrap pending, yet only one line break may result, not one
    // for each reason.
    f.screen.tab(5);
    f.screen.print("#");
    EXPECT_EQ(f.row(2), blanks(4) + "#");
}

TEST(ScreenText, TabWritesBlanksOverWhatStoodThere) {
    ScreenFixture f;
    f.screen.print("abcdef");
    f.screen.locate(1, 1);
    // Columns 1 to 3 are overwritten and the cursor stops at column 4, so the "d" there survives.
    f.screen.tab(4);
    EXPECT_EQ(f.row(1), "   def");
}

TEST(ScreenText, ClsBlanksAndHomes) {
    ScreenFixture f;
    f.screen.locate(10, 10);
    f.screen.print("text");
    f.screen.cls();
    f.screen.print("home");
    EXPECT_EQ(f.row(1), "home");
    EXPECT_EQ(f.row(10), "");
}

TEST(ScreenText, CharactersPaintTheirWholeCell) {
    ScreenFixture f;
    f.screen.enter_graphics();
    f.screen.window(0.0F, 479.0F, 639.0F, 0.0F);  // world = pixels, y down
    f.screen.pset(3.0, 479.0 - 3.0);
    // Without this check the test would pass even if the point had never been drawn.
    ASSERT_EQ(f.pixel(3, 3), 15);
    f.screen.print(" ");
    EXPECT_EQ(f.pixel(3, 3), 0);
}

TEST(ScreenText, TextModeIsGreyGraphicsIsWhite) {
    ScreenFixture f;
    f.screen.print("H");
    const screen::Glyph& h = screen::glyph('H');
    const int x = 0;
    int y = 0;
    // Finds the first pixel line where H is lit at its left edge; the loop relies on the glyph
    // having one.
    while ((h[static_cast<std::size_t>(y)] & 0x80) == 0) {
        ++y;
    }
    EXPECT_EQ(f.pixel(x, y), 7);
    f.screen.enter_graphics();
    // The same pixel is read again, so this H has to land in the top left cell as the first one
    // did.
    f.screen.print("H");
    EXPECT_EQ(f.pixel(x, y), 15);
}

}  // namespace
