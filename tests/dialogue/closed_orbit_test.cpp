// Closing a start before it is drawn: the built-in cases close to their given digits at their own
// crossings, a closed case 1 and its family against golden pictures, the rows the picture gains,
// a report line per member, and every start that cannot be closed drawn as given, told in one
// line and ended with its own status.

#include "dialogue/closed_orbit.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "budget_backend.hpp"
#include "dialogue/builtin_setup.hpp"
#include "dialogue/program.hpp"
#include "dialogue_fixture.hpp"
#include "model/builtin_cases.hpp"
#include "output/output_folder.hpp"
#include "output/png_reader.hpp"
#include "records/run_report.hpp"

namespace {

using dialogue_test::at;
using dialogue_test::choose;
using dialogue_test::lines_of;
using dialogue_test::pad;

dialogue::RunSettings closing(int crossing, int members) {
    dialogue::RunSettings settings;
    settings.closing = dialogue::Closing{.crossing = crossing, .members = members};
    return settings;
}

TEST(ClosedOrbit, EachBuiltInCaseClosesAtItsOwnCrossingToItsGivenDigits) {
    for (std::int16_t SEL = 1; SEL <= 3; ++SEL) {
        SCOPED_TRACE(SEL);
        records::CaseParams params;
        dialogue::set_builtin_case(SEL, params);
        const dialogue::ClosingPlan plan = dialogue::plan_closing(SEL, params, {});
        ASSERT_EQ(plan.drawings.size(), 1U);
        EXPECT_TRUE(plan.line.empty()) << plan.line;
        const records::ClosedOrbit& o = plan.drawings[0].closed;
        const model::BuiltinCase& c = model::kBuiltinCases.at(static_cast<std::size_t>(SEL - 1));
        EXPECT_EQ(o.status, "converged");
        EXPECT_EQ(o.crossing, SEL == 2 ? 4 : 2);
        EXPECT_NEAR(o.ydot0, c.ydot, 1E-8);
        // The given final times are one period (case 1's is given as its period as well).
        EXPECT_NEAR(o.period, c.TF, 1E-8);
        // Drawn from the closed start, x0 held, over exactly one period.
        const records::CaseParams& drawn = plan.drawings[0].params;
        EXPECT_EQ(drawn.Y[1], c.x);
        EXPECT_EQ(drawn.Y[4], o.ydot0);
        EXPECT_EQ(drawn.TF, o.period);
        EXPECT_EQ(drawn.XLL, params.XLL);
    }
}

// The whole program, headless, with the picture written as a PNG and compared with the golden one.
void expect_golden(const std::string& name, const std::string& keys,
                   const dialogue::RunSettings& settings) {
    const std::filesystem::path shot = std::filesystem::path(testing::TempDir()) /
                                       ("trajek_closed_" + std::to_string(getpid()) + "_" + name);
    backends::headless::HeadlessBackend backend(
        backends::headless::parse_key_script(keys),
        backends::headless::SnapshotTargets{shot.string(), std::nullopt});
    std::string err;
    ASSERT_EQ(dialogue::run_program(backend, settings, err), 0) << err;
    EXPECT_EQ(err, "");
    const auto actual = output_test::read_png(shot.string());
    const auto golden = output_test::read_png(std::string(TRAJEK_GOLDEN_DIR) + "/" + name);
    std::filesystem::remove(shot);
    ASSERT_EQ(golden.width, actual.width);
    ASSERT_EQ(golden.height, actual.height);
    EXPECT_TRUE(output_test::rgb_pixels(actual) == output_test::rgb_pixels(golden)) << name;
}

TEST(ClosedOrbit, ClosedCaseOneMatchesTheCommittedPicture) {
    expect_golden("closed_case1.png", choose(1), closing(0, 1));
}

TEST(ClosedOrbit, TwentyMembersOfCaseOnesFamilyMatchTheCommittedPicture) {
    expect_golden("family_case1.png", choose(1), closing(0, 20));
}

// Members that cross the rows written at the family's end (its count on row 4): the picture is the
// one whose rows were all written before any orbit, as the committed picture was drawn when the
// whole family was found first.
TEST(ClosedOrbit, AFamilyOverTheRowsWrittenAtItsEndMatchesTheCommittedPicture) {
    expect_golden("family_over_rows.png",
                  "x4\\n1D-8\\n.300000161\\n0\\n0\\n-2.536145497\\n.012155092\\n-1.5,-.9\\n.8,"
                  ".1\\n0\\n5.3495\\n.01\\n",
                  closing(0, 20));
}

TEST(ClosedOrbit, ThePictureShowsPeriodCAndStabilityUnderTheHeader) {
    struct Row {
        int members;
        std::string row4;
    };
    const std::string nu = "    NU =  29.1809273624656";
    for (const Row& row : {Row{1, nu}, Row{3, pad(nu, 55) + "MEMBERS =  3"}}) {
        const auto run = dialogue_test::run_dialogue(choose(1), closing(0, row.members));
        EXPECT_EQ(run.text,
                  dialogue_test::grid(
                      {{1, pad("    X0 =  .300000161", 55) + "XDOT0 =  0"},
                       {2, pad("    Y0 =  0", 55) + "YDOT0 = -2.53614550496338"},
                       {3, pad("    T =  5.34950191089167", 55) + "C =  2.24983318954266E-02"},
                       {4, row.row4},
                       {30, at(18, "Periodic orbit about the L1 libration point")}},
                      30))
            << row.members;
    }
}

struct ClosedRun {
    int status = 0;
    std::string err;
    std::vector<std::string> report;  // its lines
    std::string text;                 // the screen where the keys ran out
};

ClosedRun run_closed(const std::string& keys, const dialogue::RunSettings& given) {
    output_test::OutputFolder folder;
    const std::string path = folder.file("report.jsonl");
    ClosedRun run;
    {
        records::Report report(path);
        dialogue::RunSettings settings = given;
        settings.report = &report;
        backends::headless::HeadlessBackend backend(backends::headless::parse_key_script(keys));
        run.status = dialogue::run_program(backend, settings, run.err);
        report.finish();
    }
    run.report = lines_of(output_test::slurp(path));
    return run;
}

TEST(ClosedOrbit, AFamilyGivesOneReportLinePerMemberTheLastSayingHowItEnded) {
    const ClosedRun run = run_closed(choose(1), closing(0, 5));
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.report.size(), 5U);
    double last_C = 1E300;
    for (std::size_t i = 0; i < run.report.size(); ++i) {
        const std::string& line = run.report[i];
        SCOPED_TRACE(line);
        EXPECT_NE(line.find("\"crossing\":2,\"closed\":\"converged\",\"x0\":"), std::string::npos);
        EXPECT_NE(line.find(",\"member\":" + std::to_string(i + 1) + ","), std::string::npos);
        EXPECT_EQ(line.find("\"family_end\":\"converged\"") != std::string::npos, i == 4);
        EXPECT_NE(line.find("\"end\":\"finished\""), std::string::npos);
        // Each member drawn over its own period: the drawing ends at t = period.
        std::smatch period;
        std::smatch t_end;
        ASSERT_TRUE(std::regex_search(line, period, std::regex("\"period\":([^,]+)")));
        ASSERT_TRUE(std::regex_search(line, t_end, std::regex("\"t_end\":([^,]+)")));
        EXPECT_EQ(period[1], t_end[1]);
        // Outwards from case 1 the family's C falls member by member.
        std::smatch C;
        ASSERT_TRUE(std::regex_search(line, C, std::regex("\"c\":([^,]+)")));
        const double value = std::stod(C[1]);
        EXPECT_LT(value, last_C);
        last_C = value;
    }
    // The first member is case 1 closed: its figures as the single closed orbit gives them.
    const ClosedRun single = run_closed(choose(1), closing(0, 1));
    ASSERT_EQ(single.report.size(), 1U);
    const std::regex wall(",\"wall_seconds\":[^}]*");
    EXPECT_EQ(std::regex_replace(single.report[0], wall, ""),
              std::regex_replace(std::regex_replace(run.report[0], wall, ""),
                                 std::regex(",\"member\":1"), ""));
}

// A case-4 start as the dialogue takes it: x, y, xdot, ydot, MU, window, TI, TF, H.
std::string case4(const std::string& x, const std::string& y, const std::string& xdot,
                  const std::string& ydot) {
    return "x4\\n1D-8\\n" + x + "\\n" + y + "\\n" + xdot + "\\n" + ydot +
           "\\n.012155092\\n-1.5 -1.5\\n1.5 1.5\\n0\\n2\\n.01\\n";
}

TEST(ClosedOrbit, AStartThatCannotBeClosedIsDrawnAsGivenToldInOneLineAndEndsWithItsStatus) {
    struct Row {
        std::string keys;
        int crossing;
        std::string closed;  // in the report
        std::string words;   // on the picture
        std::string line;    // the start of the line on standard error
    };
    const Row rows[] = {
        {case4(".5", "0", ".1", ".5"), 0, "not-symmetric", "not symmetric",
         "trajek: not closed: the start needs y0 = 0 and xdot0 = 0, not y0 = 0 and xdot0 = 0.1"},
        {case4(".5", ".2", "0", ".5"), 0, "not-symmetric", "not symmetric",
         "trajek: not closed: the start needs y0 = 0 and xdot0 = 0, not y0 = 0.2 and xdot0 = 0"},
        {case4("-.012155092", "0", "0", "1"), 0, "invalid-start", "invalid start",
         "trajek: not closed: the start "},
        {case4(".5", "0", "0", ".5"), 100000, "no-crossing", "no crossing",
         "trajek: not closed: no "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        const ClosedRun run = run_closed(row.keys, closing(row.crossing, 3));
        EXPECT_EQ(run.status, dialogue::kNotClosedStatus);
        EXPECT_EQ(run.err.rfind(row.line, 0), 0U) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        ASSERT_EQ(run.report.size(), 1U);
        const std::string& line = run.report[0];
        EXPECT_NE(line.find("\"closed\":\"" + row.closed + "\",\"accepted\""), std::string::npos)
            << line;
        // Drawn as given: the start and the TF typed, not one of a closed orbit.
        EXPECT_NE(line.find(",\"tf\":2,"), std::string::npos) << line;
        EXPECT_EQ(line.find("\"period\""), std::string::npos) << line;
        const auto shown = dialogue_test::run_dialogue(row.keys, closing(row.crossing, 3));
        EXPECT_NE(shown.text.find("    NOT CLOSED: " + row.words + "\n"), std::string::npos)
            << shown.text;
    }
}

TEST(ClosedOrbit, AFamilyThatEndsShortIsDrawnToItsLastMemberAndTold) {
    // Outwards from case 1 the family reaches the Moon after 132 members.
    const ClosedRun run = run_closed(choose(1), closing(0, 140));
    EXPECT_EQ(run.status, dialogue::kNotClosedStatus);
    EXPECT_EQ(run.err.rfind("trajek: family short: the family ends after 132 members in a "
                            "collision",
                            0),
              0U)
        << run.err;
    ASSERT_EQ(run.report.size(), 132U);
    EXPECT_NE(run.report.back().find("\"member\":132,\"family_end\":\"collision\""),
              std::string::npos);
    const auto shown = dialogue_test::run_dialogue(choose(1), closing(0, 140));
    EXPECT_NE(shown.text.find("MEMBERS =  132\n    ENDED: collision\n"), std::string::npos)
        << shown.text;
}

TEST(ClosedOrbit, EveryDrawingOfASessionIsClosedAndEachMayFail) {
    // Case 1, then a start that is not symmetric: two lines, the second told.
    const ClosedRun run =
        run_closed(choose(1) + "k\\nY\\n" + case4(".5", "0", ".1", ".5").substr(0), closing(0, 1));
    EXPECT_EQ(run.status, dialogue::kNotClosedStatus);
    ASSERT_EQ(run.report.size(), 2U);
    EXPECT_NE(run.report[0].find("\"closed\":\"converged\""), std::string::npos);
    EXPECT_NE(run.report[1].find("\"closed\":\"not-symmetric\""), std::string::npos);
}

// A run of the keys with a break after that many refreshes of the screen: the report's lines and
// the refreshes made.
struct BrokenRun {
    std::vector<std::string> report;
    std::int64_t refreshes = 0;
};

// The budget's backend, but one fault of the device where the budget would break the run; the
// fault's own report on the screen then refreshes as usual.
class FaultingBackend : public dialogue_test::BudgetBackend {
  public:
    FaultingBackend(std::deque<backends::headless::ScriptEntry> keys, std::int64_t budget)
        : BudgetBackend(std::move(keys), std::numeric_limits<std::int64_t>::max()),
          budget_(budget) {}

    std::optional<screen::End> refresh(const screen::Frame& frame) override {
        if (!faulted_ && refreshes() >= budget_) {
            faulted_ = true;
            throw screen::Fault{7, "TEST"};
        }
        return BudgetBackend::refresh(frame);
    }

  private:
    std::int64_t budget_;
    bool faulted_ = false;
};

template <typename Backend = dialogue_test::BudgetBackend>
BrokenRun run_broken(const std::string& keys, const dialogue::RunSettings& given,
                     std::int64_t budget) {
    output_test::OutputFolder folder;
    const std::string path = folder.file("report.jsonl");
    BrokenRun run;
    {
        records::Report report(path);
        dialogue::RunSettings settings = given;
        settings.report = &report;
        Backend backend(backends::headless::parse_key_script(keys), budget);
        std::string err;
        dialogue::run_program(backend, settings, err);
        report.finish();
        run.refreshes = backend.refreshes();
    }
    run.report = lines_of(output_test::slurp(path));
    return run;
}

TEST(ClosedOrbit, ABreakWhileTheNextMemberIsSoughtEndsTheRunThereAndTheLastLineSaysSo) {
    // A whole run of case 1 closed, its picture and the questions after it, and a few more: the
    // family's second member, whose correction polls the screen at every step, is being sought.
    const std::int64_t budget = run_broken(choose(1), closing(0, 1), 1000000000).refreshes + 200;
    const BrokenRun run = run_broken(choose(1), closing(0, 20), budget);
    ASSERT_EQ(run.report.size(), 1U);
    const std::string& line = run.report[0];
    EXPECT_NE(line.find("\"member\":1,\"family_end\":\"break\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"end\":\"finished\""), std::string::npos) << line;
    // At once: the first check point after the budget ends the run.
    EXPECT_LE(run.refreshes, budget + 5);
}

TEST(ClosedOrbit, AFaultWhileTheNextMemberIsSoughtStillWritesTheLastLineOnceAndSaysSo) {
    const std::int64_t budget = run_broken(choose(1), closing(0, 1), 1000000000).refreshes + 200;
    const BrokenRun run = run_broken<FaultingBackend>(choose(1), closing(0, 20), budget);
    ASSERT_EQ(run.report.size(), 1U);
    const std::string& line = run.report[0];
    EXPECT_NE(line.find("\"member\":1,\"family_end\":\"fault\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"end\":\"finished\""), std::string::npos) << line;
}

}  // namespace
