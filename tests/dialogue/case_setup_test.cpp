// The case set-up: what the built-in cases draw, and case 4's three screens with their checks,
// where refused entries land, and the values they leave in the record.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "dialogue/builtin_setup.hpp"
#include "dialogue/case_setup.hpp"
#include "dialogue_fixture.hpp"
#include "integrate/rkf45.hpp"
#include "model/deriv.hpp"

namespace {

using dialogue_test::grid;
using dialogue_test::run_dialogue;
using records::CaseParams;

// Runs the set-up alone for SEL on the given keys; completed is false if it asked for more.
struct SetupRun {
    CaseParams params;
    std::string text;
    bool completed = false;
};

SetupRun setup(const std::string& keys, std::int16_t SEL = 4) {
    SetupRun result;
    const dialogue_test::DialogueRun run = dialogue_test::run_keys(
        keys, [&](screen::Screen& screen) { dialogue::setup_case(screen, SEL, result.params); });
    result.text = run.text;
    result.completed = run.completed;
    return result;
}

std::string keys_of(const std::vector<std::string>& entries) {
    std::string keys;
    for (const std::string& entry : entries) {
        keys += entry + "\\n";
    }
    return keys;
}

constexpr const char* kRadiusX = "Please input the x component of the radius vector";
constexpr const char* kRadiusY = "Please input the y component of the radius vector";
constexpr const char* kVelocityX = "Please input the x component of the velocity vector";
constexpr const char* kVelocityY = "Please input the y component of the velocity vector";
constexpr const char* kMassRatio = "Please input the value for the Earth-Moon mass ratio";
constexpr const char* kLower = "Please input the X and Y coordinates of the lower";
constexpr const char* kLowerCorner = "left hand corner of the graphics screen";
constexpr const char* kUpper = "Please input the X and Y coordinates of the upper";
constexpr const char* kUpperCorner = "right hand corner of the graphics screen";
constexpr const char* kInitialTime = "Please input the initial time";
constexpr const char* kFinalTime = "Please input the final time";
constexpr const char* kStepSize = "Please input the integration step size";
constexpr const char* kStepHint = "(a value of .01 is recommended)";

// From program start to case 4's first screen.
const std::string kToCase4 = dialogue_test::choose(4);
const std::string kConditions = keys_of({"1", "2", "3", "4", ".5"});
const std::string kWindow = keys_of({"-1 -1", "1 1"});

// What a built-in case is for: one period of a closed orbit that starts across the x axis,
// drawn whole inside its window. At the program's usual tolerance the run ends where it began.
TEST(BuiltinCase, EachRunsOnePeriodOfAClosedOrbitInsideItsWindow) {
    for (std::int16_t SEL = 1; SEL <= 3; ++SEL) {
        CaseParams p;
        dialogue::set_builtin_case(SEL, p);
        EXPECT_EQ(p.TI, 0.0) << SEL;
        EXPECT_EQ(p.Y[2], 0.0) << SEL;  // crossing the x axis at right angles
        EXPECT_EQ(p.Y[3], 0.0) << SEL;
        model::State Y = p.Y;
        double TI = p.TI;
        bool inside = true;
        const std::int16_t NEQ = 4;
        integrate::RKF45(NEQ, TI, p.TF, p.H, 1E-8, Y, [&](double, const model::State& at) {
            inside = inside && at[1] > p.XLL && at[1] < p.XUR && at[3] > p.YLL && at[3] < p.YUR;
            return true;
        });
        EXPECT_EQ(TI, p.TF) << SEL;
        EXPECT_TRUE(inside) << SEL;
        for (int i = 1; i <= 4; ++i) {
            EXPECT_NEAR(Y[i], p.Y[i], 1E-4) << SEL << " Y(" << i << ")";
        }
    }
}

// The caption names the libration point the marker stands by: L1 between the primaries, L2 beyond
// the Moon, L3 on the far side of the Earth.
TEST(BuiltinCase, TheMarkerLiesWhereItsCaptionsLibrationPointLies) {
    for (std::int16_t SEL = 1; SEL <= 3; ++SEL) {
        CaseParams p;
        dialogue::set_builtin_case(SEL, p);
        const double earth = -model::MU;
        const double moon = 1.0 - model::MU;
        const char point[] = {'L', static_cast<char>('0' + SEL), ' ', '\0'};
        EXPECT_NE(p.CAPTION.find(std::string(point) + "libration point"), std::string::npos)
            << p.CAPTION;
        switch (SEL) {
            case 1:
                EXPECT_TRUE(p.XMARK > earth && p.XMARK < moon) << p.XMARK;
                break;
            case 2:
                EXPECT_GT(p.XMARK, moon);
                break;
            default:
                EXPECT_LT(p.XMARK, earth);
                break;
        }
    }
}

// A built-in case sets every field it uses and the mass ratio, whatever an earlier pass left.
TEST(BuiltinCase, GivesTheSameRecordWhateverTheRecordHeld) {
    for (std::int16_t SEL = 1; SEL <= 3; ++SEL) {
        CaseParams fresh;
        model::MU = 0.0;
        dialogue::set_builtin_case(SEL, fresh);
        const double MU = model::MU;

        const SetupRun after_case4 =
            setup(keys_of({"7", "7", "7", "7", ".5", "-7 -7", "7 7", "7", "77", "7"}));
        ASSERT_TRUE(after_case4.completed);
        CaseParams used = after_case4.params;
        used.XMARK = 7.0;  // case 4 leaves the marker and the caption as they were
        used.CAPTION = "stale";
        dialogue::set_builtin_case(SEL, used);
        EXPECT_EQ(model::MU, MU) << SEL;
        EXPECT_EQ(used.Y, fresh.Y) << SEL;
        EXPECT_EQ(used.TI, fresh.TI) << SEL;
        EXPECT_EQ(used.TF, fresh.TF) << SEL;
        EXPECT_EQ(used.H, fresh.H) << SEL;
        EXPECT_EQ(used.XLL, fresh.XLL) << SEL;
        EXPECT_EQ(used.YLL, fresh.YLL) << SEL;
        EXPECT_EQ(used.XUR, fresh.XUR) << SEL;
        EXPECT_EQ(used.YUR, fresh.YUR) << SEL;
        EXPECT_EQ(used.XMARK, fresh.XMARK) << SEL;
        EXPECT_EQ(used.CAPTION, fresh.CAPTION) << SEL;
    }
}

// What the page's case form and the icon read: the same record and mass ratio as the set-up
// gives, with the program's mass ratio left as it was.
TEST(BuiltinCase, ItsValuesComeWithoutTouchingTheProgramsMassRatio) {
    for (std::int16_t SEL = 1; SEL <= 3; ++SEL) {
        model::MU = 0.25;
        const dialogue::BuiltinSetup setup = dialogue::builtin_setup(SEL);
        EXPECT_EQ(model::MU, 0.25) << SEL;
        CaseParams set;
        dialogue::set_builtin_case(SEL, set);
        EXPECT_EQ(setup.MU, model::MU) << SEL;
        EXPECT_EQ(setup.params.Y, set.Y) << SEL;
        EXPECT_EQ(setup.params.TI, set.TI) << SEL;
        EXPECT_EQ(setup.params.TF, set.TF) << SEL;
        EXPECT_EQ(setup.params.H, set.H) << SEL;
        EXPECT_EQ(setup.params.XLL, set.XLL) << SEL;
        EXPECT_EQ(setup.params.YLL, set.YLL) << SEL;
        EXPECT_EQ(setup.params.XUR, set.XUR) << SEL;
        EXPECT_EQ(setup.params.YUR, set.YUR) << SEL;
        EXPECT_EQ(setup.params.XMARK, set.XMARK) << SEL;
        EXPECT_EQ(setup.params.CAPTION, set.CAPTION) << SEL;
    }
}

// Case 2 is computed for its own mass ratio: a run of it and a run of case 1 set different ones.
TEST(BuiltinCase, SecondCaseHasItsOwnMassRatioAndTheOthersSetItBack) {
    const SetupRun one = setup("", 1);
    const double MU1 = model::MU;
    const SetupRun two = setup("", 2);
    const double MU2 = model::MU;
    const SetupRun three = setup("", 3);
    EXPECT_NE(MU2, MU1);
    EXPECT_EQ(model::MU, MU1);
    EXPECT_TRUE(one.completed && two.completed && three.completed);
}

TEST(BuiltinCase, AsksNothingAndLeavesABlankScreen) {
    for (std::int16_t SEL = 1; SEL <= 3; ++SEL) {
        const SetupRun s = setup("", SEL);
        EXPECT_TRUE(s.completed) << SEL;
        EXPECT_EQ(s.text, grid({})) << SEL;
    }
}

TEST(CaseFour, InitialConditionsScreenWithARefusedMassRatio) {
    EXPECT_EQ(run_dialogue(kToCase4 + keys_of({"1", "2", "3", "4", "0"})).text,
              grid({{5, kRadiusX},
                    {6, "? 1"},
                    {8, kRadiusY},
                    {9, "? 2"},
                    {12, kVelocityX},
                    {13, "? 3"},
                    {15, kVelocityY},
                    {16, "? 4"},
                    {19, kMassRatio},
                    {20, "? 0"},
                    {22, kMassRatio},
                    {23, "?"}}));
}

TEST(CaseFour, RefusalsScrollTheScreenOnceTheyReachTheBottom) {
    EXPECT_EQ(run_dialogue(kToCase4 + keys_of({"1", "2", "3", "4", "0", "0", "-.01"})).text,
              grid({{1, kRadiusX},
                    {2, "? 1"},
                    {4, kRadiusY},
                    {5, "? 2"},
                    {8, kVelocityX},
                    {9, "? 3"},
                    {11, kVelocityY},
                    {12, "? 4"},
                    {15, kMassRatio},
                    {16, "? 0"},
                    {18, kMassRatio},
                    {19, "? 0"},
                    {21, kMassRatio},
                    {22, "? -.01"},
                    {24, kMassRatio},
                    {25, "?"}}));
}

TEST(CaseFour, NumberBeyondADoubleIsAskedAgainOneRowFurtherDown) {
    EXPECT_EQ(run_dialogue(kToCase4 + keys_of({"1E999"})).text,
              grid({{5, kRadiusX}, {6, "? 1E999"}, {8, kRadiusX}, {9, "?"}}));
}

TEST(CaseFour, WindowScreenAsksForTheUpperCornerAgainWhenTheWindowWouldHaveNoWidth) {
    EXPECT_EQ(run_dialogue(kToCase4 + kConditions + keys_of({"1", "1 2"})).text,
              grid({{5, kLower},
                    {6, kLowerCorner},
                    {7, "? 1"},
                    {10, kUpper},
                    {11, kUpperCorner},
                    {12, "? 1 2"},
                    {15, kUpper},
                    {16, kUpperCorner},
                    {17, "?"}}));
}

TEST(CaseFour, TimeScreenWithARefusedFinalTimeAndStepSize) {
    EXPECT_EQ(run_dialogue(kToCase4 + kConditions + kWindow + keys_of({"", "0", "-5", "0"})).text,
              grid({{5, kInitialTime},
                    {6, "?"},
                    {9, kFinalTime},
                    {10, "? 0"},
                    {13, kFinalTime},
                    {14, "? -5"},
                    {17, kStepSize},
                    {18, kStepHint},
                    {19, "? 0"},
                    {22, kStepSize},
                    {23, kStepHint},
                    {24, "?"}}));
}

TEST(CaseFour, TimeScreenFirstPass) {
    EXPECT_EQ(run_dialogue(kToCase4 + kConditions + kWindow + keys_of({"1", "2"})).text,
              grid({{5, kInitialTime},
                    {6, "? 1"},
                    {9, kFinalTime},
                    {10, "? 2"},
                    {13, kStepSize},
                    {14, kStepHint},
                    {15, "?"}}));
}

TEST(CaseFour, EveryValueLandsInItsField) {
    const SetupRun s = setup(
        keys_of({".5", ".1", "-.2", ".3", ".012155092", "-1.5 -2", "1.5,2", "-3", "4", "-.01"}));
    ASSERT_TRUE(s.completed);
    const CaseParams& p = s.params;
    EXPECT_EQ(p.Y[1], 0.5);
    EXPECT_EQ(p.Y[3], 0.1);
    EXPECT_EQ(p.Y[2], -0.2);
    EXPECT_EQ(p.Y[4], 0.3);
    EXPECT_EQ(model::MU, 0.012155092);
    EXPECT_EQ(p.XLL, -1.5);
    EXPECT_EQ(p.YLL, -2.0);
    EXPECT_EQ(p.XUR, 1.5);
    EXPECT_EQ(p.YUR, 2.0);
    EXPECT_EQ(p.TI, -3.0);
    EXPECT_EQ(p.TF, 4.0);
    EXPECT_EQ(p.H, -0.01);
}

TEST(CaseFour, EmptyLinesReadZeroWhereZeroIsAllowed) {
    // Empty state, lower corner and initial time are accepted; the empty final time is not.
    const SetupRun s = setup(keys_of({"", "", "", "", "1", "", "1 1", "", "", "1", "1"}));
    ASSERT_TRUE(s.completed);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(s.params.Y[i], 0.0);
    }
    EXPECT_EQ(s.params.XLL, 0.0);
    EXPECT_EQ(s.params.YLL, 0.0);
    EXPECT_EQ(s.params.TI, 0.0);
    EXPECT_EQ(s.params.TF, 1.0);
    EXPECT_EQ(s.params.H, 1.0);
}

TEST(CaseFour, AWindowLineWithOneNumberGivesZeroForTheSecond) {
    const SetupRun s = setup(kConditions + keys_of({"2", "3 4", "0", "1", "1"}));
    ASSERT_TRUE(s.completed);
    EXPECT_EQ(s.params.XLL, 2.0);
    EXPECT_EQ(s.params.YLL, 0.0);
}

TEST(CaseFour, CornersInTheWrongOrderAreAccepted) {
    const SetupRun s = setup(kConditions + keys_of({"1 1", "-1 -1", "0", "1", "1"}));
    ASSERT_TRUE(s.completed);
    EXPECT_EQ(s.params.XUR, -1.0);
    EXPECT_EQ(s.params.YUR, -1.0);
}

struct RefusalRow {
    std::vector<std::string> entries;  // ... the last one accepted
    double accepted;
};

// Mass ratio: 0 or less refused.
TEST(CaseFour, MassRatioMustBePositive) {
    const RefusalRow rows[] = {
        {{"0", "-.01", ".5"}, 0.5},
        {{"2"}, 2.0},
        {{"", "word", "1E-30"}, 1e-30},
        {{"1E999", "-1E999", "3"}, 3.0},
    };
    for (const RefusalRow& row : rows) {
        std::vector<std::string> entries{"1", "2", "3", "4"};
        entries.insert(entries.end(), row.entries.begin(), row.entries.end());
        const SetupRun s = setup(keys_of(entries) + kWindow + keys_of({"0", "1", "1"}));
        ASSERT_TRUE(s.completed) << row.entries.size();
        EXPECT_EQ(model::MU, row.accepted);
    }
}

// Final time: refused unless its magnitude exceeds that of the initial time.
TEST(CaseFour, FinalTimeMustLieFurtherFromZeroThanTheInitialTime) {
    const RefusalRow rows[] = {
        {{"0", "0", "-5"}, -5.0},  // TI 0: 0 refused, -5 accepted (runs backwards)
        {{"-3", "3", "4"}, 4.0},   // TI -3: 3 refused, 4 accepted
        {{"2", "-5"}, -5.0},       // TI 2: -5 accepted
        {{"2", "-2", "2", "2.5"}, 2.5},
        {{"", "", "1"}, 1.0},  // an empty final time is always refused
        {{"0", "1E999", "7"}, 7.0},
    };
    for (const RefusalRow& row : rows) {
        const SetupRun s = setup(kConditions + kWindow + keys_of(row.entries) + keys_of({"1"}));
        ASSERT_TRUE(s.completed) << row.entries.front();
        EXPECT_EQ(s.params.TF, row.accepted) << row.entries.front();
    }
}

TEST(CaseFour, StepSizeMustNotBeZero) {
    const RefusalRow rows[] = {
        {{"0", "-.01"}, -0.01}, {{"", "-0", ".01"}, 0.01}, {{"1E999", "2"}, 2.0}};
    for (const RefusalRow& row : rows) {
        const SetupRun s =
            setup(kConditions + kWindow + keys_of({"0", "1"}) + keys_of(row.entries));
        ASSERT_TRUE(s.completed);
        EXPECT_EQ(s.params.H, row.accepted);
    }
}

TEST(CaseFour, UpperCornersThatGiveNoWidthOrHeightAsFloatsAreAskedAgain) {
    const RefusalRow rows[] = {
        {{"1 5", "2 5"}, 2.0},           // equal y
        {{"1 1", "2 2"}, 2.0},           // both equal
        {{"1.00000001 3", "2 3"}, 2.0},  // x equal once rounded to float
        {{"3 1.00000001", "3 4"}, 3.0},  // y equal once rounded to float
        {{"1.0000002 3"}, 1.0000002},    // the next float up is a width
        {{"1E39 3", "2 3"}, 2.0},        // beyond the range of a float
    };
    for (const RefusalRow& row : rows) {
        const SetupRun s =
            setup(kConditions + keys_of({"1 1"}) + keys_of(row.entries) + keys_of({"0", "1", "1"}));
        ASSERT_TRUE(s.completed) << row.entries.front();
        EXPECT_EQ(s.params.XUR, row.accepted) << row.entries.front();
    }
}

// No upper-right corner could make a window with a lower-left corner beyond the range of a
// float, so that corner is asked for again itself.
TEST(CaseFour, LowerCornerBeyondTheFloatRangeIsAskedAgain) {
    const RefusalRow rows[] = {
        {{"1E39 1", "-1 -1"}, -1.0},
        {{"1 -1E39", "-1 -1"}, -1.0},
        {{"3.4E38 -1"}, 3.4E38},  // the largest floats are kept
    };
    for (const RefusalRow& row : rows) {
        const SetupRun s =
            setup(kConditions + keys_of(row.entries) + keys_of({"1 1"}) + keys_of({"0", "1", "1"}));
        ASSERT_TRUE(s.completed) << row.entries.front();
        EXPECT_EQ(s.params.XLL, row.accepted) << row.entries.front();
    }
}

// A number beyond the range of a double is refused at every prompt, which is asked again.
TEST(CaseFour, NumberBeyondADoubleIsRefusedAtEveryPrompt) {
    const std::vector<std::string> entries{"1", "2", "3", "4", ".5", "-1 -1", "1 1", "0", "1", "1"};
    const std::vector<std::string> overflows{"1E999",   "-1E999",   "1D400", "-1E400", "1E999",
                                             "1 1E999", "-1E999 1", "1E999", "1E999",  "-1D999"};
    const SetupRun plain = setup(keys_of(entries));
    ASSERT_TRUE(plain.completed);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        std::vector<std::string> with_overflow = entries;
        with_overflow.insert(with_overflow.begin() + static_cast<std::ptrdiff_t>(k), overflows[k]);
        const SetupRun s = setup(keys_of(with_overflow));
        ASSERT_TRUE(s.completed) << "prompt " << k;
        EXPECT_EQ(s.params.Y, plain.params.Y) << "prompt " << k;
        EXPECT_EQ(s.params.XLL, -1.0) << "prompt " << k;
        EXPECT_EQ(s.params.YLL, -1.0) << "prompt " << k;
        EXPECT_EQ(s.params.XUR, 1.0) << "prompt " << k;
        EXPECT_EQ(s.params.YUR, 1.0) << "prompt " << k;
        EXPECT_EQ(s.params.TI, 0.0) << "prompt " << k;
        EXPECT_EQ(s.params.TF, 1.0) << "prompt " << k;
        EXPECT_EQ(s.params.H, 1.0) << "prompt " << k;
        EXPECT_EQ(model::MU, 0.5) << "prompt " << k;
    }
}

}  // namespace
