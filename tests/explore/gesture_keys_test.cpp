// The explorer's gestures as keys: the fewest digits that read back as a number, the keys a drop
// on the finished picture types and those of the same case in another rectangle, checked by
// running the dialogue itself.

#include "explore/gesture_keys.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/dialogue_fixture.hpp"
#include "dialogue/run_settings.hpp"
#include "records/double_text.hpp"
#include "records/drawing_progress.hpp"
#include "screen/fields.hpp"
#include "screen/world_window.hpp"

namespace {

using dialogue_test::choose;
using dialogue_test::finished_case_one;
using dialogue_test::run_dialogue;

double typed(const std::string& text) {
    return screen::Fields(text.c_str()).number();
}

// The drop's keys, or none.
std::optional<std::string> drop_keys(const records::DrawingProgress& progress, int col, int row) {
    std::string keys = "left as it was";
    if (!explore::drop_keys(progress, col, row, keys)) {
        EXPECT_EQ(keys, "left as it was");
        return std::nullopt;
    }
    return keys;
}

std::string shortest(double value) {
    return explore::fewest_digits(value, [value](double back) { return back == value; });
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

// The case that a gesture's keys, typed after case 1, draw.
records::DrawingRecord drawn_after_case_one(const std::string& keys) {
    records::DrawingProgress progress;
    dialogue::RunSettings settings;
    settings.progress = &progress;
    run_dialogue(choose(1) + keys, settings);
    return progress.record;
}

std::optional<screen::WorldWindow> window_of(const records::CaseParams& p) {
    return screen::WorldWindow::from_corners(static_cast<float>(p.XLL), static_cast<float>(p.YLL),
                                             static_cast<float>(p.XUR), static_cast<float>(p.YUR));
}

// A drag from the start's pixel to the arrow's tip: the body starts on the start's pixel, and the
// arrow of its velocity over kArrowTime ends on the tip's pixel, however far the tip lies.
TEST(DropKeys, AVelocityWhoseArrowEndsOnTheTipsPixel) {
    const records::DrawingProgress first = finished_case_one();
    const auto window = window_of(first.record.start);
    ASSERT_TRUE(window);
    struct Drag {
        int col, row, tip_col, tip_row;
    };
    for (const Drag d : {Drag{320, 240, 420, 240}, Drag{320, 240, 320, 100}, Drag{101, 333, 5, 450},
                         Drag{600, 40, 700, -60}, Drag{320, 240, 321, 239}}) {
        SCOPED_TRACE(std::to_string(d.col) + "," + std::to_string(d.row) + " to " +
                     std::to_string(d.tip_col) + "," + std::to_string(d.tip_row));
        std::string keys;
        ASSERT_TRUE(explore::drop_keys(first, d.col, d.row, d.tip_col, d.tip_row, keys));
        const records::DrawingRecord now = drawn_after_case_one(keys);
        EXPECT_EQ(now.SEL, 4);
        const model::State& Y = now.start.Y;
        EXPECT_EQ(window->x_px(Y[1]), arith::Ext{static_cast<double>(d.col)});
        EXPECT_EQ(window->y_px(Y[3]), arith::Ext{static_cast<double>(d.row)});
        EXPECT_EQ(window->x_px(Y[1] + Y[2] * explore::kArrowTime),
                  arith::Ext{static_cast<double>(d.tip_col)});
        EXPECT_EQ(window->y_px(Y[3] + Y[4] * explore::kArrowTime),
                  arith::Ext{static_cast<double>(d.tip_row)});
        EXPECT_EQ(now.start.XLL, first.record.start.XLL);
        EXPECT_EQ(now.MU, first.record.MU);
    }
    // No drag: at rest, the keys of a click.
    std::string still;
    ASSERT_TRUE(explore::drop_keys(first, 200, 300, 200, 300, still));
    EXPECT_EQ(still, *drop_keys(first, 200, 300));
    EXPECT_FALSE(explore::drop_keys(first, 200, 20, 300, 300, still)) << "a start on the header";
}

// The corners of a rectangle of case 1's pixels, as the old window puts them in the world.
explore::Corners corners_of(const screen::WorldWindow& w, double left, double top, double right,
                            double bottom) {
    using arith::Ext;
    return {arith::store(Ext{w.xmin} + Ext{left} / w.sx),
            arith::store(Ext{w.ymin} + (479 - Ext{bottom}) / w.sy),
            arith::store(Ext{w.xmin} + Ext{right} / w.sx),
            arith::store(Ext{w.ymin} + (479 - Ext{top}) / w.sy)};
}

// A pan, zooms in and out about a point and the rectangle itself: case 1 again from its own start,
// each typed corner on the pixel of the new window that the exact corner is on.
TEST(ViewKeys, TheSameCaseInTheNewRectangleEachCornerOnItsPixel) {
    const records::DrawingProgress first = finished_case_one();
    const records::DrawingRecord& was = first.record;
    const auto window = window_of(was.start);
    ASSERT_TRUE(window);
    struct Rect {
        double left, top, right, bottom;
    };
    for (const Rect r :
         {Rect{0, 0, 639, 479}, Rect{-100, 37, 539, 516}, Rect{160, 120, 479.5, 359.5},
          Rect{400.25, 300.75, 420.25, 315.75}, Rect{-639, -479, 1278, 958}}) {
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top) + " to " +
                     std::to_string(r.right) + "," + std::to_string(r.bottom));
        std::string keys;
        ASSERT_TRUE(explore::view_keys(first, r.left, r.top, r.right, r.bottom, keys));
        const records::DrawingRecord now = drawn_after_case_one(keys);
        EXPECT_EQ(now.SEL, 4);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(now.start.Y[i], was.start.Y[i]) << i;
        }
        for (const auto& [got, want] :
             {std::pair{now.MU, was.MU}, std::pair{now.TOL, was.TOL},
              std::pair{now.start.TI, was.start.TI}, std::pair{now.start.TF, was.start.TF},
              std::pair{now.start.H, was.start.H}}) {
            EXPECT_EQ(got, want);
        }
        const explore::Corners exact = corners_of(*window, r.left, r.top, r.right, r.bottom);
        const auto meant = screen::WorldWindow::from_corners(
            static_cast<float>(exact.XLL), static_cast<float>(exact.YLL),
            static_cast<float>(exact.XUR), static_cast<float>(exact.YUR));
        ASSERT_TRUE(meant);
        EXPECT_EQ(meant->x_px(now.start.XLL), meant->x_px(exact.XLL));
        EXPECT_EQ(meant->x_px(now.start.XUR), meant->x_px(exact.XUR));
        EXPECT_EQ(meant->y_px(now.start.YLL), meant->y_px(exact.YLL));
        EXPECT_EQ(meant->y_px(now.start.YUR), meant->y_px(exact.YUR));
    }
    // The rectangle of the picture itself gives its own corners back.
    std::string same;
    ASSERT_TRUE(explore::view_keys(first, 0, 0, 639, 479, same));
    const records::DrawingRecord again = drawn_after_case_one(same);
    EXPECT_EQ(window_of(again.start)->sx, window->sx);
    EXPECT_EQ(window_of(again.start)->xmin, window->xmin);
    EXPECT_EQ(window_of(again.start)->ymax, window->ymax);
}

TEST(ViewKeys, NoneWithoutAPictureOrAWindow) {
    records::DrawingProgress progress = finished_case_one();
    std::string keys = "left as it was";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Rect {
        double left, top, right, bottom;
    };
    for (const Rect r :
         {Rect{100, 100, 100, 200}, Rect{200, 100, 100, 200}, Rect{100, 200, 200, 100},
          Rect{nan, 0, 639, 479}, Rect{0, 0, 1e300, 479}, Rect{100, 100, 100 + 1e-9, 200}}) {
        EXPECT_FALSE(explore::view_keys(progress, r.left, r.top, r.right, r.bottom, keys))
            << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
    }
    EXPECT_EQ(keys, "left as it was");
    progress.at_picture = false;
    EXPECT_FALSE(explore::view_keys(progress, 0, 0, 639, 479, keys));
    EXPECT_FALSE(explore::corner_keys(progress, {-1, -1, 1, 1}, keys));
    EXPECT_EQ(keys, "left as it was");
}

// The way back: the corners given, exactly, and the case's own start.
TEST(CornerKeys, TheWholePictureAgainInTheCornersGiven) {
    const records::DrawingProgress first = finished_case_one();
    const explore::Corners whole{-1.25, -0.875, 1.0000001, 0.9};
    std::string keys;
    ASSERT_TRUE(explore::corner_keys(first, whole, keys));
    const records::DrawingRecord now = drawn_after_case_one(keys);
    EXPECT_EQ(now.start.XLL, whole.XLL);
    EXPECT_EQ(now.start.YLL, whole.YLL);
    EXPECT_EQ(now.start.XUR, whole.XUR);
    EXPECT_EQ(now.start.YUR, whole.YUR);
    EXPECT_EQ(now.start.Y[2], first.record.start.Y[2]);
}

}  // namespace
