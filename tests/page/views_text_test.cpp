// The page's teaching views as text: the fewest digits that read back as a number, the keys a click
// on the finished picture types, and the panel's figures, checked by running the dialogue itself.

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
using dialogue_test::run_dialogue;

double typed(const std::string& text) {
    return screen::Fields(text.c_str()).number();
}

// The shortest text the dialogue reads back as the value itself.
// The drop's keys, or none.
std::optional<std::string> drop_keys(const records::DrawingProgress& progress, int col, int row) {
    std::string keys = "left as it was";
    if (!page::drop_keys(progress, col, row, keys)) {
        EXPECT_EQ(keys, "left as it was");
        return std::nullopt;
    }
    return keys;
}

std::string panel_text(const records::DrawingProgress& progress) {
    std::string text = "a panel before";
    page::panel_text(progress, text);
    return text;
}

std::string shortest(double value) {
    return page::fewest_digits(value, [value](double back) { return back == value; });
}

TEST(FewestDigits, TypesTheFewestDigitsThatReadBackAsTheValue) {
    struct Case {
        double value;
        const char* text;
    };
    const std::vector<Case> table = {
        {0.0, "0"},        {1.0, "1"},
        {-1.5, "-1.5"},    {0.01, "0.01"},
        {1e-8, "1E-08"},   {0.012150585, "0.012150585"},
        {1e300, "1E+300"}, {1.0 / 3, "0.3333333333333333"},
    };
    for (const Case& c : table) {
        EXPECT_EQ(shortest(c.value), c.text) << c.value;
    }
}

TEST(FewestDigits, FallsBackToSeventeenDigitsAndEveryTextReadsBack) {
    // These need all 17 digits.
    for (const double value : {0.1 + 0.2, std::nextafter(1.0, 2.0),
                               std::numeric_limits<double>::max(), -2.2250738585072014e-308}) {
        const std::string text = shortest(value);
        EXPECT_EQ(typed(text), value) << text;
        EXPECT_EQ(text, records::double_text(value)) << value;
    }
    // No fewer digits would do: one digit less reads back as another double.
    for (const double value :
         {0.3, 2.0 / 3, 1e-8, 123.456, 6.02214076e23, std::nextafter(1.0, 0.0), 5e-324}) {
        const std::string text = shortest(value);
        ASSERT_EQ(typed(text), value) << text;
        char fewer[400];
        const int significant = [&] {
            int n = 0;
            bool leading = true;
            for (char ch : text.substr(0, text.find('E'))) {
                if (ch >= '1' && ch <= '9') {
                    leading = false;
                }
                if (ch >= '0' && ch <= '9' && !leading) {
                    ++n;
                }
            }
            return n;
        }();
        if (significant > 1) {
            std::snprintf(fewer, sizeof fewer, "%.*G", significant - 1, value);
            EXPECT_NE(typed(fewer), value) << text << " has a shorter form " << fewer;
        }
    }
}

// A finished drawing of case 1, as the page's progress record holds it at the picture's wait.
records::DrawingProgress finished_case_one() {
    records::DrawingProgress progress;
    dialogue::RunSettings settings;
    settings.views.zvc = true;
    settings.progress = &progress;
    run_dialogue(choose(1), settings);
    progress.at_picture = true;
    return progress;
}

TEST(DropKeys, NoneOffThePlotOrAwayFromAFinishedPicture) {
    records::DrawingProgress progress = finished_case_one();
    struct Pixel {
        int col;
        int row;
    };
    for (const Pixel p : {Pixel{-1, 200}, Pixel{640, 200}, Pixel{320, 31}, Pixel{320, 464},
                          Pixel{320, -1}, Pixel{320, 480}}) {
        EXPECT_FALSE(drop_keys(progress, p.col, p.row)) << p.col << "," << p.row;
    }
    EXPECT_TRUE(drop_keys(progress, 320, 32));
    EXPECT_TRUE(drop_keys(progress, 639, 463));
    progress.at_picture = false;
    EXPECT_FALSE(drop_keys(progress, 320, 240)) << "no picture waits";
}

// The keys, typed after case 1, draw case 4 from rest at the centre of the pixel clicked, with case
// 1's mass ratio, window, times, step and tolerance.
TEST(DropKeys, DrawABodyAtRestAtThePixelClickedWithThePicturesValues) {
    const records::DrawingProgress first = finished_case_one();
    const records::DrawingRecord& was = first.record;
    const auto window = screen::WorldWindow::from_corners(
        static_cast<float>(was.start.XLL), static_cast<float>(was.start.YLL),
        static_cast<float>(was.start.XUR), static_cast<float>(was.start.YUR));
    ASSERT_TRUE(window);
    struct Pixel {
        int col;
        int row;
    };
    for (const Pixel p : {Pixel{0, 32}, Pixel{320, 240}, Pixel{101, 333}, Pixel{639, 463}}) {
        SCOPED_TRACE(std::to_string(p.col) + "," + std::to_string(p.row));
        const std::optional<std::string> keys = drop_keys(first, p.col, p.row);
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->rfind("\\nY\\nx4\\n", 0), 0u) << *keys;
        records::DrawingProgress progress;
        dialogue::RunSettings settings;
        settings.progress = &progress;
        run_dialogue(choose(1) + *keys, settings);
        const records::DrawingRecord& now = progress.record;
        EXPECT_EQ(now.SEL, 4);
        // The state counts from 1: x, its speed, y, its speed.
        EXPECT_EQ(now.start.Y[2], 0.0);
        EXPECT_EQ(now.start.Y[4], 0.0);
        EXPECT_EQ(window->x_px(now.start.Y[1]), arith::Ext{static_cast<double>(p.col)});
        EXPECT_EQ(window->y_px(now.start.Y[3]), arith::Ext{static_cast<double>(p.row)});
        for (const auto& [got, want] :
             {std::pair{now.MU, was.MU}, std::pair{now.TOL, was.TOL},
              std::pair{now.start.XLL, was.start.XLL}, std::pair{now.start.YLL, was.start.YLL},
              std::pair{now.start.XUR, was.start.XUR}, std::pair{now.start.YUR, was.start.YUR},
              std::pair{now.start.TI, was.start.TI}, std::pair{now.start.TF, was.start.TF},
              std::pair{now.start.H, was.start.H}}) {
            EXPECT_EQ(got, want);
        }
    }
}

TEST(PanelText, NothingBeforeTheFirstDrawingThenTheReportsFigures) {
    EXPECT_EQ(panel_text(records::DrawingProgress{}), "");
    records::DrawingProgress progress = finished_case_one();
    progress.zvc = false;
    const records::DrawingRecord& record = progress.record;
    const std::string text = panel_text(progress);
    const std::string expected_start = "t\t" + records::double_text(record.t_end) + "\nH\t";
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
    text = panel_text(progress);
    EXPECT_EQ(text.find(dialogue::kNoRegionText), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 7);
    progress = finished_case_one();
    progress.zvc = false;
    EXPECT_EQ(panel_text(progress).find(dialogue::kNoRegionText), std::string::npos)
        << "a drawing without the shading says nothing of the region";
}

}  // namespace
