// The keyboard through the real headless backend: read_line's echo and editing, key polling and
// waiting, and Ctrl+Break at the point the program reaches it.

#include <gtest/gtest.h>

#include <chrono>

#include <string>

#include "screen/program_end.hpp"
#include "screen_fixture.hpp"

namespace {

using screen_test::ScreenFixture;

struct LineRow {
    const char* keys;
    const char* line;   // what read_line returns
    const char* shown;  // row 1 afterwards
};

TEST(ReadLine, EditingTable) {
    const LineRow rows[] = {
        {"12\\n", "12", "? 12"},
        {"\\n", "", "?"},
        {"1x\\b2\\n", "12", "? 12"},
        {"1x\\l2\\n", "12", "? 12"},
        {"\\b\\bab\\n", "ab", "? ab"},  // erasing an empty line does nothing
        {"abc\\e9\\n", "9", "? 9"},
        {"abc\\b\\b\\b\\bz\\n", "z", "? z"},
        {"  y, n \\n", "  y, n ", "?   y, n"},  // typed as it is, trailing blanks too
        {"a\\\\b\\n", "a\\b", "? a\\b"},
    };
    for (const LineRow& r : rows) {
        ScreenFixture f{r.keys};
        EXPECT_EQ(f.screen.read_line(), r.line) << "keys " << r.keys;
        EXPECT_EQ(f.row(1), r.shown) << "keys " << r.keys;
    }
}

TEST(ReadLine, EnterMovesToTheNextRow) {
    ScreenFixture f{"5\\n"};
    f.screen.locate(18, 1);
    f.screen.read_line();
    f.screen.print("after");
    EXPECT_EQ(f.row(18), "? 5");
    EXPECT_EQ(f.row(19), "after");
}

TEST(ReadLine, KeepsAtMost255Characters) {
    ScreenFixture f{std::string(300, 'k') + "\\n"};
    EXPECT_EQ(f.screen.read_line(), std::string(255, 'k'));
    // "? " and 255 characters: rows 1 to 3 full, 17 on row 4.
    EXPECT_EQ(f.row(4), std::string(17, 'k'));
    EXPECT_EQ(f.row(5), "");
}

TEST(ReadLine, ErasingAcrossAWrappedRow) {
    // From column 70: "? " and 8 characters fill row 1, 12 more go to row 2.
    std::string keys = std::string(20, 'w');
    for (int i = 0; i < 15; ++i) {
        keys += "\\b";
    }
    ScreenFixture f{keys + "z\\n"};
    f.screen.locate(1, 70);
    EXPECT_EQ(f.screen.read_line(), "wwwwwz");
    EXPECT_EQ(f.row(1), std::string(69, ' ') + "? wwwwwz");
    EXPECT_EQ(f.row(2), "");
}

TEST(ReadLine, ErasingAfterTheScreenScrolledUnderTheLine) {
    std::string keys = std::string(100, 's');
    for (int i = 0; i < 30; ++i) {
        keys += "\\b";
    }
    keys += "Z\\n";
    ScreenFixture f{keys};
    f.screen.print("gone");
    f.screen.locate(25, 1);
    EXPECT_EQ(f.screen.read_line(), std::string(70, 's') + "Z");
    // Typing past row 25 scrolled once; erasing went back up to the line's new place, row 24.
    EXPECT_EQ(f.row(1), "");
    EXPECT_EQ(f.row(24), "? " + std::string(70, 's') + "Z");
    EXPECT_EQ(f.row(25), "");
}

TEST(ReadLine, EscAfterAFullLastColumn) {
    // "? " and 78 characters end exactly at column 80; Esc then erases all of them.
    ScreenFixture f{std::string(78, 'e') + "\\e" + "ok\\n"};
    EXPECT_EQ(f.screen.read_line(), "ok");
    EXPECT_EQ(f.row(1), "? ok");
    EXPECT_EQ(f.row(2), "");
}

// Erasing the character that wrapped to the next row brings back the full row with its wrap still
// waiting, exactly as if it had never been typed: Enter then moves down only once.
TEST(ReadLine, ErasingTheWrappedCharacterRestoresTheFullRow) {
    ScreenFixture f{std::string(79, 'e') + "\\b\\n"};
    EXPECT_EQ(f.screen.read_line(), std::string(78, 'e'));
    f.screen.print("next");
    EXPECT_EQ(f.row(1), "? " + std::string(78, 'e'));
    EXPECT_EQ(f.row(2), "next");
}

TEST(ReadLine, ErasingTheCharacterThatScrolledRestoresTheFullRow) {
    ScreenFixture f{std::string(79, 'e') + "\\l\\n"};
    f.screen.locate(25, 1);
    EXPECT_EQ(f.screen.read_line(), std::string(78, 'e'));
    f.screen.print("next");
    EXPECT_EQ(f.row(24), "? " + std::string(78, 'e'));
    EXPECT_EQ(f.row(25), "next");
}

TEST(ReadLine, FullRowThenEnterMovesDownOnce) {
    ScreenFixture f{std::string(78, 'e') + "\\n"};
    f.screen.read_line();
    f.screen.print("next");
    EXPECT_EQ(f.row(2), "next");
}

TEST(ReadLine, CursorShowsOnlyWhileTyping) {
    ScreenFixture f{"ab"};
    EXPECT_FALSE(f.screen.frame().cursor);
    EXPECT_EQ(screen_test::end_of([&] { f.screen.read_line(); }), screen_test::kKeysUsedUp);
    ASSERT_TRUE(f.screen.frame().cursor);
    EXPECT_EQ(*f.screen.frame().cursor, (screen::CellPos{1, 5}));

    ScreenFixture g{"ab\\n"};
    g.screen.read_line();
    EXPECT_FALSE(g.screen.frame().cursor);
}

TEST(ReadLine, BreakInTheMiddleOfALine) {
    ScreenFixture f{"12\\c3\\n"};
    EXPECT_EQ(screen_test::end_of([&] { f.screen.read_line(); }), screen_test::kBreak);
    EXPECT_EQ(f.row(1), "? 12");
}

TEST(Keys, WaitTakesTheNextKeyWithoutEchoAndEndsTheRunWhenNoneAreLeft) {
    ScreenFixture f{"q"};
    EXPECT_EQ(f.screen.wait_key(), (screen::Key{screen::KeyCode::Char, 'q'}));
    EXPECT_EQ(f.row(1), "");  // no echo
    EXPECT_EQ(screen_test::end_of([&] { f.screen.wait_key(); }), screen_test::kKeysUsedUp);
}

TEST(Keys, BreakTakesEffectOnceTheKeysBeforeItAreReadAndStays) {
    ScreenFixture f{"x\\cy"};
    f.screen.print("before");  // the break is not reached yet
    f.screen.pset(0, 0);
    EXPECT_EQ(f.screen.wait_key(), (screen::Key{screen::KeyCode::Char, 'x'}));
    EXPECT_EQ(screen_test::end_of([&] { f.screen.print("after"); }), screen_test::kBreak);
    EXPECT_EQ(screen_test::end_of([&] { f.screen.pset(0, 0); }), screen_test::kBreak);
    EXPECT_EQ(screen_test::end_of([&] { f.screen.wait_key(); }), screen_test::kBreak);
    EXPECT_EQ(f.row(1), "before");
}

TEST(Keys, BreakEndsAWait) {
    ScreenFixture f{"\\c"};
    EXPECT_EQ(screen_test::end_of([&] { f.screen.wait_key(); }), screen_test::kBreak);
}

// Without a display to wait for, the headless screen does not wait at all; the keys stay.
TEST(Keys, IdleReturnsAtOnceAndKeepsTheKeysForTheNextRead) {
    ScreenFixture f{"a\\n"};
    const auto start = screen::Clock::now();
    f.screen.idle_until(start + std::chrono::hours(1));
    EXPECT_LT(screen::Clock::now() - start, std::chrono::minutes(1));
    EXPECT_EQ(f.screen.wait_key(), (screen::Key{screen::KeyCode::Char, 'a'}));
    EXPECT_EQ(f.screen.wait_key(), (screen::Key{screen::KeyCode::Enter}));
}

TEST(Keys, IdleEndsOnceTheBreakIsNext) {
    ScreenFixture f{"\\c"};
    const auto deadline = screen::Clock::now() + std::chrono::hours(1);
    EXPECT_EQ(screen_test::end_of([&] { f.screen.idle_until(deadline); }), screen_test::kBreak);
}

}  // namespace
