// The page's teaching views as text: the panel's figures and the keys that draw a picture's case
// again from the title, checked by running the dialogue itself.

#include "page/views_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/dialogue_fixture.hpp"
#include "dialogue/orbit_display.hpp"
#include "dialogue/run_settings.hpp"
#include "model/jacobi.hpp"
#include "records/double_text.hpp"
#include "records/drawing_progress.hpp"
#include "screen/fields.hpp"
#include "screen/world_window.hpp"

namespace {

using dialogue_test::choose;
using dialogue_test::finished_case_one;
using dialogue_test::run_dialogue;

// The text is filled beforehand to show that page::panel_text replaces what it is given: for a
// progress with no drawing the result must be empty, not the old words.
std::string panel_text(const records::DrawingProgress& progress) {
    std::string text = "a panel before";
    page::panel_text(progress, text);
    return text;
}

TEST(PanelText, NothingBeforeTheFirstDrawingThenTheReportsFigures) {
    EXPECT_EQ(panel_text(records::DrawingProgress{}), "");
    records::DrawingProgress progress = finished_case_one();
    progress.zvc = false;
    const records::DrawingRecord& record = progress.record;
    const std::string text = panel_text(progress);
    const std::string expected_start = "t\t" + records::double_text(record.t_end) + "\nH\t";
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // the lines of t and H.
    EXPECT_EQ(text.rfind(expected_start, 0), 0u) << text;
    EXPECT_NE(text.find("\naccepted\t" + std::to_string(record.accepted) + "\nrejected\t" +
                        std::to_string(record.rejected) + "\nC start\t"),
              std::string::npos)
        << text;
    EXPECT_GT(record.accepted, 0);
    // Every line is a figure when the drawing shades no region.
    EXPECT_EQ(text.find(dialogue::kNoRegionText), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
}

TEST(PanelText, SaysWhenTheShadedDrawingHasNoForbiddenRegion) {
    // Case 1 is fast enough to go anywhere: C is below the value at every libration point.
    records::DrawingProgress progress = finished_case_one();
    const double C = model::jacobi_constant(progress.record.start.Y, progress.record.MU);
    ASSERT_FALSE(dialogue::has_forbidden_region(C, progress.record.MU));
    std::string text = panel_text(progress);
    // The text ends in a line feed, so the search starts one character before it and finds the end
    // of the line above; what follows is the last line with its own line feed.
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_EQ(last, std::string(dialogue::kNoRegionText) + " 2.24983722879834E-02\n")
        << "the screen's line, as the screen prints C";
    // A body at rest beside the primaries has a region, and nothing is said.
    progress.record.start.Y[1] = 0.5;
    progress.record.start.Y[2] = 0.0;
    progress.record.start.Y[3] = 0.0;
    progress.record.start.Y[4] = 0.0;
    ASSERT_TRUE(dialogue::has_forbidden_region(
        model::jacobi_constant(progress.record.start.Y, progress.record.MU), progress.record.MU));
    // The same progress with another start gives another answer, so the panel must judge the
    // region by the record's present start, not by anything kept from the run.
    text = panel_text(progress);
    EXPECT_EQ(text.find(dialogue::kNoRegionText), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 7);
    progress = finished_case_one();
    // The start is case 1's again, which has no forbidden region, so zvc alone keeps the line
    // away.
    progress.zvc = false;
    EXPECT_EQ(panel_text(progress).find(dialogue::kNoRegionText), std::string::npos)
        << "a drawing without the shading says nothing of the region";
}

}  // namespace

namespace {

// The finished picture of the keys, closed as asked, as the page's progress record holds it.
records::DrawingProgress finished(const std::string& keys,
                                  std::optional<dialogue::Closing> closing = std::nullopt) {
    records::DrawingProgress progress;
    dialogue::RunSettings settings;
    settings.progress = &progress;
    settings.closing = closing;
    run_dialogue(keys, settings);
    // Set by hand once the run is over: closing_offered and title_keys refuse a progress without
    // it, as the test of the refusals below shows.
    progress.at_picture = true;
    return progress;
}

// y0 and xdot0 are 0, so the body leaves the x axis at a right angle, which closing needs. With y0
// at .2 or xdot0 at .1, title_keys refuses.
const std::string kSymmetricCaseFour =
    "x4\\n1D-8\\n.5\\n0\\n0\\n.5\\n.012155092\\n-1.5,-1.5\\n1.5,1.5\\n0\\n2\\n.01\\n";

}  // namespace

// Typed from the title in a run of their own, the keys draw the same case: its number, tolerance,
// mass ratio, start, corners, times and step to the bit.
TEST(TitleKeys, DrawThePicturesCaseAgainFromTheTitle) {
    struct Row {
        std::string keys;
        std::string title_keys;  // empty: not checked as text
    };
    // Cases 1 and 3 need only their number and tolerance typed. Case 4 has every value typed, so
    // its keys are judged by the drawing they give.
    for (const Row& row : {Row{choose(1), "x1\\n1E-08\\n"}, Row{choose(3), "x3\\n1E-08\\n"},
                           Row{kSymmetricCaseFour, ""}}) {
        SCOPED_TRACE(row.keys);
        const records::DrawingProgress first = finished(row.keys);
        ASSERT_TRUE(page::closing_offered(first));
        std::string keys;
        ASSERT_TRUE(page::title_keys(first, keys));
        if (!row.title_keys.empty()) {
            EXPECT_EQ(keys, row.title_keys);
        }
        const records::DrawingRecord again = finished(keys).record;
        const records::DrawingRecord& was = first.record;
        // EXPECT_EQ on doubles allows no tolerance: a number that lost a digit on its way through
        // the keys could come back as a neighbouring double and fail here.
        EXPECT_EQ(again.SEL, was.SEL);
        EXPECT_EQ(again.TOL, was.TOL);
        EXPECT_EQ(again.MU, was.MU);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(again.start.Y[i], was.start.Y[i]) << i;
        }
        for (const auto field :
             {&records::CaseParams::XLL, &records::CaseParams::YLL, &records::CaseParams::XUR,
              &records::CaseParams::YUR, &records::CaseParams::TI, &records::CaseParams::TF,
              &records::CaseParams::H}) {
            EXPECT_EQ(again.start.*field, was.start.*field);
        }
    }
}

TEST(TitleKeys, NoneAwayFromAPictureOnAClosedOneOrOnAStartOffTheAxis) {
    records::DrawingProgress progress = finished(choose(1));
    // All else is as in the picture of case 1 that the test above accepts, so this flag alone is
    // the reason for the refusal.
    progress.at_picture = false;
    const records::DrawingProgress closed = finished(choose(1), dialogue::Closing{});
    // This start and the next each differ from kSymmetricCaseFour in one answer: xdot0 is .1 here,
    // y0 is .2 there.
    const records::DrawingProgress moving_along = finished(
        "x4\\n1D-8\\n.5\\n0\\n.1\\n.5\\n.012155092\\n-1.5,-1.5\\n1.5,1.5\\n0\\n2\\n.01\\n");
    const records::DrawingProgress off_axis = finished(
        "x4\\n1D-8\\n.5\\n.2\\n0\\n.5\\n.012155092\\n-1.5,-1.5\\n1.5,1.5\\n0\\n2\\n.01\\n");
    // progress is not const, and the braced list below needs pointers of one type to be deduced;
    // this const reference gives a pointer to const like the others.
    const records::DrawingProgress& away = progress;
    for (const records::DrawingProgress* p : {&away, &closed, &moving_along, &off_axis}) {
        EXPECT_FALSE(page::closing_offered(*p));
        std::string keys = "left as it was";
        EXPECT_FALSE(page::title_keys(*p, keys));
        // On a refusal the caller's string must stay untouched, so the return value alone says
        // whether there are keys.
        EXPECT_EQ(keys, "left as it was");
    }
}

TEST(PanelText, AClosedStartsFiguresAndAFamilysLastMember) {
    const records::DrawingProgress closed = finished(choose(1), dialogue::Closing{});
    // closed holds a value only when the run closed the orbit, as case 1's does.
    const records::ClosedOrbit& o = *closed.record.closed;
    EXPECT_NE(panel_text(closed).find("\nclosed\tconverged\nT\t" + records::double_text(o.period) +
                                      "\nC\t" + records::double_text(o.C) + "\nnu\t" +
                                      records::double_text(o.nu) + "\n"),
              std::string::npos)
        << panel_text(closed);
    EXPECT_EQ(panel_text(closed).find("member"), std::string::npos);
    const std::string family =
        panel_text(finished(choose(1), dialogue::Closing{.crossing = 0, .members = 3}));
    EXPECT_NE(family.find("\nmember\t3\nfamily end\tconverged\n"), std::string::npos) << family;
    const std::string not_closed = panel_text(
        finished("x4\\n1D-8\\n.5\\n0\\n.1\\n.5\\n.012155092\\n-1.5,-1.5\\n1.5,1.5\\n0\\n2\\n.01\\n",
                 dialogue::Closing{}));
    EXPECT_NE(not_closed.find("\nclosed\tnot-symmetric\n"), std::string::npos) << not_closed;
    // A start that cannot be closed has a reason but no figures. The line feed before T keeps the
    // search to the start of a line.
    EXPECT_EQ(not_closed.find("\nT\t"), std::string::npos) << not_closed;
}
