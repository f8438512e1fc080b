// The fault list, through the whole program run headless: values beyond the range of a double at
// every prompt, starts on a primary, tolerances, step sizes and mass ratios of 1E-300 and 1E+300,
// windows of every odd shape, and a final time of 1E+300 that only a break can end. Each must end
// the integration or refuse the entry, in bounded time, with no fault and no sanitizer report.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/program_run.hpp"

namespace {

using dialogue_test::Ending;
using dialogue_test::ProgramRun;

// Far more refreshes (prints and plotted points) than any of these runs needs when it ends as it
// should; a run that reaches it is a run that would not have ended.
constexpr std::int64_t kBudget = 500'000;

std::string line(const std::string& typed) {
    return typed + "\\n";
}

// Case 4's answers in the order the prompts come.
struct Case4 {
    std::string x = "0.3";
    std::string y = "0";
    std::string xdot = "0";
    std::string ydot = "-2.5";
    std::string mu = ".012155092";
    std::string lower = "-1.25 -1.25";
    std::string upper = "1.25 1.25";
    std::string ti = "0";
    std::string tf = "1";
    std::string h = ".01";

    [[nodiscard]] std::array<std::string, 10> answers() const {
        return {x, y, xdot, ydot, mu, lower, upper, ti, tf, h};
    }
};

// Title key, menu 4, the tolerance, then case 4's answers.
std::string case4_script(const Case4& c, const std::string& tol = "1D-8") {
    std::string script = "k" + line("4") + line(tol);
    for (const std::string& answer : c.answers()) {
        script += line(answer);
    }
    return script;
}

// A key on the finished picture, then the answer N.
const std::string kThenQuit = "k" + line("n");

// ---------------------------------------------------------------------------------------------
// Runs that must come to the closing question by themselves.

struct EndingRun {
    const char* name;
    std::string script;
};

void PrintTo(const EndingRun& run, std::ostream* os) {
    *os << run.name;
}

class IntegrationEnds : public testing::TestWithParam<EndingRun> {};

TEST_P(IntegrationEnds, ReachesTheClosingQuestion) {
    const ProgramRun run = dialogue_test::run_program(GetParam().script, kBudget);
    EXPECT_EQ(run.ending, Ending::Answered) << run.text;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.graphics_entries, 1);
}

Case4 with(Case4 c, std::string Case4::*field, std::string value) {
    c.*field = std::move(value);
    return c;
}

Case4 window(const std::string& lower, const std::string& upper) {
    Case4 c;
    c.lower = lower;
    c.upper = upper;
    return c;
}

Case4 at_rest_on(const std::string& x, const std::string& mu) {
    Case4 c;
    c.x = x;
    c.ydot = "0";
    c.mu = mu;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, IntegrationEnds,
    testing::Values(
        // A start exactly on a primary: the attraction of that primary is 0/0.
        EndingRun{"OnFirstPrimary",
                  case4_script(at_rest_on("-.012155092", ".012155092")) + kThenQuit},
        EndingRun{"OnSecondPrimary", case4_script(at_rest_on(".5", ".5")) + kThenQuit},
        EndingRun{"OnFirstPrimaryMoving",
                  case4_script(with(at_rest_on("-.012155092", ".012155092"), &Case4::ydot, "1")) +
                      kThenQuit},
        // Tolerances, on a built-in case and on case 4.
        EndingRun{"Case1Tol1Em300", "k" + line("1") + line("1E-300") + kThenQuit},
        EndingRun{"Case1Tol1Ep300", "k" + line("1") + line("1E+300") + kThenQuit},
        EndingRun{"Case2Tol1Em300", "k" + line("2") + line("1D-300") + kThenQuit},
        EndingRun{"Case4Tol1Em300", case4_script(Case4{}, "1E-300") + kThenQuit},
        EndingRun{"Case4Tol1Ep300", case4_script(Case4{}, "1E+300") + kThenQuit},
        // Step sizes.
        EndingRun{"H1Em300", case4_script(with(Case4{}, &Case4::h, "1E-300")) + kThenQuit},
        EndingRun{"H1Ep300", case4_script(with(Case4{}, &Case4::h, "1E+300")) + kThenQuit},
        EndingRun{"HMinus1Ep300", case4_script(with(Case4{}, &Case4::h, "-1E+300")) + kThenQuit},
        // Mass ratios.
        EndingRun{"Mu1Em300", case4_script(with(Case4{}, &Case4::mu, "1E-300")) + kThenQuit},
        EndingRun{"Mu1Ep300", case4_script(with(Case4{}, &Case4::mu, "1E+300")) + kThenQuit},
        EndingRun{"MuSubnormal", case4_script(with(Case4{}, &Case4::mu, "5E-324")) + kThenQuit},
        // Windows: tiny, huge, far away, in the wrong order.
        EndingRun{"Window1Em30Wide", case4_script(window("0 0", "1E-30 1E-30")) + kThenQuit},
        EndingRun{"Window1Ep30Wide", case4_script(window("-5E29 -5E29", "5E29 5E29")) + kThenQuit},
        EndingRun{"WindowTinyAndHuge", case4_script(window("0 -5E29", "1E-30 5E29")) + kThenQuit},
        EndingRun{"WindowFarAway", case4_script(window("1E20 1E20", "2E20 2E20")) + kThenQuit},
        EndingRun{"WindowFarAwayTiny",
                  case4_script(window("-1E6 -1E6", "-999999.9 -999999.9")) + kThenQuit},
        EndingRun{"WindowWrongOrder", case4_script(window("1.25 1.25", "-1.25 -1.25")) + kThenQuit},
        // Times across the whole range.
        EndingRun{"TimesAcrossTheRange", case4_script(with(with(with(Case4{}, &Case4::ti, "-1E308"),
                                                                &Case4::tf, "1.5E308"),
                                                           &Case4::h, "1E308")) +
                                             kThenQuit},
        // At rest where every derivative rounds to 0, stepped past the largest double with a
        // step size that TOL = 2E-19 keeps exactly as it is.
        EndingRun{"RestPastLargestTime",
                  case4_script(with(with(with(at_rest_on("-1", "5E-324"), &Case4::ti, "1.7E308"),
                                         &Case4::tf, "1.79E308"),
                                    &Case4::h, "1E308"),
                               "2E-19") +
                      kThenQuit}),
    [](const testing::TestParamInfo<EndingRun>& info) { return std::string(info.param.name); });

// The wrong order gives the same window as the right one: the same picture, pixel for pixel.
TEST(WindowCorners, WrongOrderDrawsTheSamePicture) {
    // Stop on the finished picture: the keys run out at the wait for a key.
    const ProgramRun right = dialogue_test::run_program(case4_script(Case4{}), kBudget);
    const ProgramRun wrong =
        dialogue_test::run_program(case4_script(window("1.25 1.25", "-1.25 -1.25")), kBudget);
    ASSERT_EQ(right.ending, Ending::KeysUsedUp);
    ASSERT_EQ(wrong.ending, Ending::KeysUsedUp);
    ASSERT_TRUE(right.frame->graphics());
    EXPECT_TRUE(right.frame->pixels == wrong.frame->pixels);
}

// ---------------------------------------------------------------------------------------------
// A final time of 1E+300 draws until a break: it comes from the refresh budget here, as a
// Ctrl+Break pressed during the drawing would, and ends the program with status 0.

class EndlessDrawing : public testing::TestWithParam<std::string> {};

TEST_P(EndlessDrawing, EndsOnABreak) {
    constexpr std::int64_t kShortBudget = 20'000;
    const ProgramRun run = dialogue_test::run_program(
        case4_script(with(Case4{}, &Case4::tf, GetParam())) + kThenQuit, kShortBudget);
    EXPECT_EQ(run.ending, Ending::BudgetBreak);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.graphics_entries, 1);
    ASSERT_NE(run.frame, nullptr);
    EXPECT_TRUE(run.frame->graphics()) << "the break came during the drawing";
}

INSTANTIATE_TEST_SUITE_P(Faults, EndlessDrawing, testing::Values("1E+300", "-1E+300", "1D300"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return "Tf" + std::to_string(info.index);
                         });

// ---------------------------------------------------------------------------------------------
// 1E999, -1E999 and 1D-400 at every prompt. The first two lie beyond the range of a double and
// are refused everywhere; 1D-400 reads as 0, so it is refused where 0 is and accepted elsewhere.

enum class Verdict { RefusedScreenAgain, RefusedPromptBelow, Accepted };

struct PromptRow {
    std::string name;
    std::string script;  // up to and including the typed line
    Verdict verdict;
    std::string prompt;  // the text that asks for the value
    std::string next;    // the text that asks for the value after it
    int orbits = 0;      // orbit screens drawn before it
};

void PrintTo(const PromptRow& row, std::ostream* os) {
    *os << row.name;
}

constexpr const char* kMenu = "Selection ( 1, 2, 3 or 4 )";
constexpr const char* kTolerance = "Please input the convergence tolerance";
constexpr const char* kClosing = "Another selection ( y = yes, n = no )";

// The prompts of case 4 in order, by their first line.
const std::array<std::string, 10> kCase4Prompts = {
    "Please input the x component of the radius vector",
    "Please input the y component of the radius vector",
    "Please input the x component of the velocity vector",
    "Please input the y component of the velocity vector",
    "Please input the value for the Earth-Moon mass ratio",
    "Please input the X and Y coordinates of the lower",
    "Please input the X and Y coordinates of the upper",
    "Please input the initial time",
    "Please input the final time",
    "Please input the integration step size",
};

std::vector<PromptRow> prompt_rows() {
    struct Value {
        const char* name;
        const char* typed;
        bool reads_as_zero;
    };
    const Value values[] = {{"Overflow", "1E999", false},
                            {"NegativeOverflow", "-1E999", false},
                            {"Underflow", "1D-400", true}};

    std::vector<PromptRow> rows;
    for (const Value& v : values) {
        const std::string typed = v.typed;
        rows.push_back({std::string("Menu") + v.name, "k" + line(typed),
                        Verdict::RefusedScreenAgain, kMenu, kTolerance});
        rows.push_back({std::string("Tolerance") + v.name, "k" + line("4") + line(typed),
                        Verdict::RefusedScreenAgain, kTolerance, kCase4Prompts[0]});
        rows.push_back({std::string("Closing") + v.name,
                        "k" + line("1") + line("1D-8") + "k" + line(typed),
                        Verdict::RefusedScreenAgain, kClosing, "Program TRAJEK", 1});

        // Case 4, one prompt at a time; the window lines get the value in either place.
        const Case4 base;
        const auto answers = base.answers();
        const std::string prefix = "k" + line("4") + line("1D-8");
        const char* names[] = {"X", "Y", "Xdot", "Ydot", "Mu", "Lower", "Upper", "Ti", "Tf", "H"};
        // 0 is refused only as a mass ratio, a final time (the initial time is 0) and a step size.
        const bool zero_refused[] = {false, false, false, false, true,
                                     false, false, false, true,  true};
        for (std::size_t p = 0; p < answers.size(); ++p) {
            std::string before = prefix;
            for (std::size_t q = 0; q < p; ++q) {
                before += line(answers[q]);
            }
            const Verdict verdict = (v.reads_as_zero && !zero_refused[p])
                                        ? Verdict::Accepted
                                        : Verdict::RefusedPromptBelow;
            const std::string next = p + 1 < answers.size() ? kCase4Prompts[p + 1] : "";
            std::vector<std::pair<std::string, std::string>> lines;
            if (p == 5 || p == 6) {
                const std::string other = p == 5 ? "-1.25" : "1.25";
                lines = {{"First", typed + " " + other}, {"Second", other + " " + typed}};
            } else {
                lines = {{"", typed}};
            }
            for (const auto& [where, text] : lines) {
                rows.push_back({std::string(names[p]) + where + v.name, before + line(text),
                                verdict, kCase4Prompts[p], next});
            }
        }
    }
    return rows;
}

class ValueAtEveryPrompt : public testing::TestWithParam<PromptRow> {};

TEST_P(ValueAtEveryPrompt, IsRefusedOrTakenAsTheRulesSay) {
    const PromptRow& row = GetParam();
    const ProgramRun run = dialogue_test::run_program(row.script, kBudget);
    ASSERT_EQ(run.ending, Ending::KeysUsedUp) << run.text;
    EXPECT_EQ(run.graphics_entries, row.orbits);
    EXPECT_EQ(dialogue_test::last_row(run.text), "?") << "waits for a line, nothing typed yet";
    switch (row.verdict) {
        case Verdict::RefusedScreenAgain:
            EXPECT_EQ(dialogue_test::count(run.text, row.prompt), 1) << run.text;
            EXPECT_EQ(dialogue_test::count(run.text, row.next), 0) << run.text;
            break;
        case Verdict::RefusedPromptBelow:
            EXPECT_EQ(dialogue_test::count(run.text, row.prompt), 2) << run.text;
            if (!row.next.empty()) {
                EXPECT_EQ(dialogue_test::count(run.text, row.next), 0) << run.text;
            }
            break;
        case Verdict::Accepted:
            EXPECT_EQ(dialogue_test::count(run.text, row.next), 1) << run.text;
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ValueAtEveryPrompt, testing::ValuesIn(prompt_rows()),
                         [](const testing::TestParamInfo<PromptRow>& info) {
                             return info.param.name;
                         });

// ---------------------------------------------------------------------------------------------
// Corners that leave the window no width or no height as floats, or no finite bounds or scales,
// get the upper-right corner asked for again.

struct Corners {
    const char* name;
    std::string lower;
    std::string upper;
};

void PrintTo(const Corners& c, std::ostream* os) {
    *os << c.name;
}

// Title, menu 4, tolerance, the initial conditions, then the two corner lines.
std::string window_script(const std::string& lower, const std::string& upper) {
    const auto answers = Case4{}.answers();
    std::string script = "k" + line("4") + line("1D-8");
    for (std::size_t q = 0; q < 5; ++q) {
        script += line(answers[q]);
    }
    return script + line(lower) + line(upper);
}

class UnusableWindow : public testing::TestWithParam<Corners> {};

TEST_P(UnusableWindow, AsksForTheUpperCornerAgain) {
    const ProgramRun run =
        dialogue_test::run_program(window_script(GetParam().lower, GetParam().upper), kBudget);
    ASSERT_EQ(run.ending, Ending::KeysUsedUp) << run.text;
    EXPECT_EQ(dialogue_test::count(run.text, kCase4Prompts[6]), 2) << run.text;
    EXPECT_EQ(dialogue_test::count(run.text, kCase4Prompts[7]), 0) << run.text;
    EXPECT_EQ(dialogue_test::last_row(run.text), "?");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnusableWindow,
    testing::Values(Corners{"EqualX", "1 1", "1 2"}, Corners{"EqualY", "1 1", "2 1"},
                    Corners{"EqualBoth", "1 1", "1 1"},
                    Corners{"EqualAsFloats", "1 1", "1.00000001 2"},
                    Corners{"EqualAsFloatsBoth", "1 1",
                            "1.0000000000000000000000000000001 1.0000000000000000000000000000001"},
                    // 639 over the width is beyond the range of a float.
                    Corners{"SubnormalFloatWide", "0 0", "1E-45 1E-45"},
                    Corners{"TooNarrowForAScale", "0 0", "1E-38 1"},
                    Corners{"UpperBeyondFloatRange", "-1 -1", "1E39 1"}),
    [](const testing::TestParamInfo<Corners>& info) { return std::string(info.param.name); });

// Whatever the lower-left corner, the window screen can be left: some corners typed after it
// give a window, whether the lower-left corner is asked for again or taken as it is.
class AnyLowerCorner : public testing::TestWithParam<Corners> {};

TEST_P(AnyLowerCorner, LeavesTheWindowScreen) {
    const std::string script =
        window_script(GetParam().lower, "1.25 1.25") + line("-1.25 -1.25") + line("2 2");
    const ProgramRun run = dialogue_test::run_program(script, kBudget);
    ASSERT_EQ(run.ending, Ending::KeysUsedUp) << run.text;
    EXPECT_EQ(dialogue_test::count(run.text, kCase4Prompts[7]), 1) << run.text;
}

INSTANTIATE_TEST_SUITE_P(Faults, AnyLowerCorner,
                         testing::Values(Corners{"BeyondFloatRange", "-1E39 -1E39", ""},
                                         Corners{"XBeyondFloatRange", "1E39 0", ""},
                                         Corners{"YBeyondFloatRange", "0 -1E39", ""},
                                         Corners{"Ordinary", "-3 -3", ""}),
                         [](const testing::TestParamInfo<Corners>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
