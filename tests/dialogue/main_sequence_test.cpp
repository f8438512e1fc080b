// The title, menu, tolerance and closing screens as text grids, and what each entry leads to.

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "dialogue/main_sequence.hpp"
#include "dialogue_fixture.hpp"

namespace {

using dialogue_test::at;
using dialogue_test::grid;
using dialogue_test::run_dialogue;

const std::string kTitle = grid({{5, at(33, "Program TRAJEK")},
                                 {7, at(20, "< Graphics display of three-body motion >")},
                                 {25, at(25, "< press any key to continue >")}});

// The menu with what has been typed so far on its input row.
std::string menu(const std::string& typed) {
    return grid({{5, at(35, "Main Menu")},
                 {8, at(20, "< 1 > periodic orbit about L1")},
                 {10, at(20, "< 2 > periodic orbit about L2")},
                 {12, at(20, "< 3 > periodic orbit about L3")},
                 {14, at(20, "< 4 > user input of initial conditions")},
                 {17, "Selection ( 1, 2, 3 or 4 )"},
                 {18, typed.empty() ? "?" : "? " + typed}});
}

const std::string kMenu = menu("");

const std::string kTolerance = grid({{5, "Please input the convergence tolerance"},
                                     {6, "(a value of 1D-8 is recommended)"},
                                     {7, "?"}});

const std::string kClosing = grid({{5, "Another selection ( y = yes, n = no )"}, {6, "?"}});

TEST(MainSequence, TitleWaitsWithThePauseLineOnTheLastRow) {
    EXPECT_EQ(run_dialogue("").text, kTitle);
}

TEST(MainSequence, AnyKeyLeavesTheTitleForTheMenu) {
    EXPECT_EQ(run_dialogue("q").text, kMenu);
}

TEST(MainSequence, TheMenuEchoesWhatIsTyped) {
    EXPECT_EQ(run_dialogue("x2.5").text, menu("2.5"));
}

// Which case a menu entry selects: 0 when the menu is refused and drawn again. The tolerance
// that follows, .1, is itself refused at the menu (it rounds to 0), so a refused entry ends on a
// fresh menu, and an accepted one on the orbit screen of its case or case 4's first screen.
int selected_case(const std::string& entry) {
    const auto run = run_dialogue("x" + entry + "\\n.1\\n");
    if (run.text == kMenu) {
        return 0;
    }
    for (int SEL = 1; SEL <= 3; ++SEL) {
        const std::string caption = "Periodic orbit about the L" + std::to_string(SEL);
        if (run.frame->graphics() && run.text.find(caption) != std::string::npos) {
            return SEL;
        }
    }
    if (run.text.starts_with("\n\n\n\nPlease input the x component of the radius vector\n")) {
        return 4;
    }
    return -1;
}

struct MenuRow {
    const char* entry;
    int SEL;
};

void PrintTo(const MenuRow& row, std::ostream* out) {
    *out << "'" << row.entry << "'";
}

class MenuEntry : public testing::TestWithParam<MenuRow> {};

TEST_P(MenuEntry, SelectsItsCaseOrDrawsTheMenuAgain) {
    EXPECT_EQ(selected_case(GetParam().entry), GetParam().SEL)
        << "entry '" << GetParam().entry << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MenuEntry,
    testing::Values(
        // in range
        MenuRow{"1", 1}, MenuRow{"2", 2}, MenuRow{"3", 3}, MenuRow{"4", 4},
        // out of range
        MenuRow{"0", 0}, MenuRow{"5", 0}, MenuRow{"-1", 0},
        // rounded to nearest, halfway to even
        MenuRow{"2.6", 3}, MenuRow{"0.5", 0}, MenuRow{"4.5", 4}, MenuRow{"3.5", 4},
        MenuRow{"2.5", 2}, MenuRow{"1.49999", 1}, MenuRow{"4.50001", 0},
        // nothing numeric reads 0; text after the number is ignored
        MenuRow{"", 0}, MenuRow{"word", 0}, MenuRow{"2abc", 2}, MenuRow{"3,1", 3},
        // beyond 16 bits (65537 would wrap to 1) and beyond the range of a double
        MenuRow{"65537", 0}, MenuRow{"-65535", 0}, MenuRow{"32768", 0}, MenuRow{"1E400", 0},
        MenuRow{"-1E400", 0}),
    [](const testing::TestParamInfo<MenuRow>& info) { return "row" + std::to_string(info.index); });

// A tolerance entry after case 1 was chosen: true when it leads to the orbit screen.
bool tolerance_accepted(const std::string& entry) {
    const auto run = run_dialogue("x1\\n" + entry + "\\n");
    if (run.text == kTolerance) {
        return false;
    }
    EXPECT_TRUE(run.frame->graphics()) << "entry '" << entry << "'";
    return true;
}

TEST(MainSequence, ToleranceRefusesZeroNegativeEmptyAndOverflow) {
    for (const char* entry : {"0", "", "-1E-8", "word", "1E400", "-0"}) {
        EXPECT_FALSE(tolerance_accepted(entry)) << "entry '" << entry << "'";
    }
}

TEST(MainSequence, ToleranceAcceptsPositiveNumbersWithEitherExponent) {
    for (const char* entry : {"1D-8", "1E-8", ".5", "1E-300"}) {
        EXPECT_TRUE(tolerance_accepted(entry)) << "entry '" << entry << "'";
    }
}

TEST(MainSequence, RefusedToleranceDrawsTheScreenAgainWithOnePrompt) {
    EXPECT_EQ(run_dialogue("x1\\n0\\n-1\\n").text, kTolerance);
}

// The keys of a whole pass of case 1, up to the closing question.
const std::string kPass = "x1\\n1D-8\\nk";

TEST(MainSequence, AKeyOnTheFinishedPictureLeadsToTheClosingQuestion) {
    const auto run = run_dialogue(kPass);
    EXPECT_FALSE(run.frame->graphics());
    EXPECT_EQ(run.text, kClosing);
}

struct AnswerRow {
    const char* answer;
    enum { Again, Title, End } outcome;
};

void PrintTo(const AnswerRow& row, std::ostream* out) {
    *out << "'" << row.answer << "'";
}

class ClosingAnswer : public testing::TestWithParam<AnswerRow> {};

TEST_P(ClosingAnswer, LeadsWhereItShould) {
    const auto run = run_dialogue(kPass + GetParam().answer + "\\n");
    switch (GetParam().outcome) {
        case AnswerRow::Again:
            EXPECT_FALSE(run.completed);
            EXPECT_EQ(run.text, kClosing);
            break;
        case AnswerRow::Title:
            EXPECT_FALSE(run.completed);
            EXPECT_EQ(run.text, kTitle);
            break;
        case AnswerRow::End:
            EXPECT_TRUE(run.completed);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ClosingAnswer,
    testing::Values(AnswerRow{"y", AnswerRow::Title}, AnswerRow{"Y", AnswerRow::Title},
                    AnswerRow{"   y", AnswerRow::Title}, AnswerRow{"y,whatever", AnswerRow::Title},
                    AnswerRow{"n", AnswerRow::End}, AnswerRow{"N", AnswerRow::End},
                    AnswerRow{"  n", AnswerRow::End},
                    // trailing blanks are kept, words and nothing are not answers
                    AnswerRow{"y ", AnswerRow::Again}, AnswerRow{"yes", AnswerRow::Again},
                    AnswerRow{"no", AnswerRow::Again}, AnswerRow{"", AnswerRow::Again},
                    AnswerRow{"x", AnswerRow::Again}),
    [](const testing::TestParamInfo<AnswerRow>& info) {
        return "row" + std::to_string(info.index);
    });

TEST(MainSequence, AnsweringYesPausesOnTheTitleBeforeTheMenu) {
    EXPECT_EQ(run_dialogue(kPass + "y\\n").text, kTitle);
    EXPECT_EQ(run_dialogue(kPass + "y\\nz").text, kMenu);
}

TEST(MainSequence, RefusedAnswersAreAskedAgainUntilYOrN) {
    EXPECT_TRUE(run_dialogue(kPass + "yes\\n\\nn\\n").completed);
}

TEST(MainSequence, ASecondPassRunsAnotherCase) {
    const auto run = run_dialogue(kPass + "y\\nx3\\n1D-8\\n");
    EXPECT_TRUE(run.frame->graphics());
    EXPECT_NE(run.text.find("Periodic orbit about the L3 libration point"), std::string::npos);
}

struct SelectionRow {
    double number;
    int SEL;  // 0: refused
};

TEST(MenuSelection, RoundsHalfToEvenAndKeepsOnlyOneToFour) {
    const SelectionRow rows[] = {
        {1.0, 1},
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {4.5, 4},
        {4.500000001, 0},
        {-0.0, 0},
        {0.5000001, 1},
        {65537.0, 0},
        {-65535.0, 0},
        {4294967297.0, 0},
        {1e300, 0},
        {-1e300, 0},
        {std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& row : rows) {
        const auto SEL = dialogue::menu_selection(row.number);
        EXPECT_EQ(SEL.value_or(0), row.SEL) << row.number;
    }
}

}  // namespace
