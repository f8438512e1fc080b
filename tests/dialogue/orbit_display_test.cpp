// The orbit screen: its text, its pixel figures, case 4 without marker and caption, the three
// built-in orbits end to end against golden PNGs, and the trace of case 1.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/builtin_setup.hpp"
#include "dialogue/orbit_display.hpp"
#include "dialogue/program.hpp"
#include "dialogue_fixture.hpp"
#include "model/libration.hpp"
#include "output/output_folder.hpp"
#include "output/png_reader.hpp"
#include "screen/world_window.hpp"

namespace {

using dialogue_test::at;
using dialogue_test::choose;
using dialogue_test::grid;
using dialogue_test::lines_of;
using dialogue_test::pad;
using dialogue_test::run_dialogue;

TEST(OrbitDisplay, HeaderShowsTheInitialValuesAfterTheLabelsAndTheCaptionOnTheLastRow) {
    const auto run = run_dialogue(choose(1));
    ASSERT_TRUE(run.frame->graphics());
    // The numbers start at columns 10 and 63, each with its sign place.
    EXPECT_EQ(run.text, grid({{1, pad("    X0 =  .300000161", 55) + "XDOT0 =  0"},
                              {2, pad("    Y0 =  0", 55) + "YDOT0 = -2.536145497"},
                              {30, at(18, "Periodic orbit about the L1 libration point")}},
                             30));
}

// Only the frame of the picture: case 1 with nothing to integrate.
struct Frame1 {
    backends::headless::HeadlessBackend backend{{}};
    screen::Screen screen{backend};

    explicit Frame1(const dialogue::RunSettings& settings = {}) {
        dialogue::DialogueState state;
        state.NEQ = 4;
        state.SEL = 1;
        state.TOL = 1e-8;
        dialogue::set_builtin_case(1, state.params);
        state.params.TF = state.params.TI;
        dialogue::draw_orbit(screen, state, settings);
    }
    [[nodiscard]] std::uint8_t colour(int col, int row) const {
        return screen.frame().pixels[static_cast<std::size_t>(row * screen::kWidth_px + col)];
    }
    [[nodiscard]] bool lit(int col, int row) const {
        return screen.frame().pixels[static_cast<std::size_t>(row * screen::kWidth_px + col)] ==
               screen::kGraphicsColour;
    }
};

TEST(OrbitDisplay, CaseOneMarkerAndPrimariesFallOnTheirPixels) {
    const auto f = std::make_unique<Frame1>();
    EXPECT_TRUE(f->lit(533, 239));
    for (const auto& [col, radius] : {std::pair{316, 5}, std::pair{572, 2}}) {
        EXPECT_TRUE(f->lit(col - radius, 239)) << col;
        EXPECT_TRUE(f->lit(col + radius, 239)) << col;
        EXPECT_TRUE(f->lit(col, 239 - radius)) << col;
        EXPECT_TRUE(f->lit(col, 239 + radius)) << col;
        EXPECT_FALSE(f->lit(col, 239)) << col;
        EXPECT_FALSE(f->lit(col - radius - 1, 239)) << col;
        EXPECT_FALSE(f->lit(col + radius + 1, 239)) << col;
    }
    // Below the header and above the caption nothing else is drawn.
    for (int row = 2 * screen::kCellHeight_px; row < 29 * screen::kCellHeight_px; ++row) {
        for (int col = 0; col < screen::kWidth_px; ++col) {
            const bool marker = col == 533 && row == 239;
            const bool earth = std::abs(col - 316) <= 5 && std::abs(row - 239) <= 5;
            const bool moon = std::abs(col - 572) <= 2 && std::abs(row - 239) <= 2;
            if (!marker && !earth && !moon) {
                ASSERT_FALSE(f->lit(col, row)) << col << "," << row;
            }
        }
    }
}

// Case 1's window holds all five: L3 at the left edge, L1 under the built-in marker (which stays
// white), L2 beyond the Moon, L4 and L5 above and below. Nothing else is in the crosses' colour.
TEST(OrbitDisplay, TheLibrationPointsAreCrossesUnderTheMarker) {
    dialogue::RunSettings settings;
    settings.views.libration = true;
    const auto f = std::make_unique<Frame1>(settings);
    const std::vector<std::pair<int, int>> centres = {
        {533, 239}, {615, 239}, {63, 239}, {444, 74}, {444, 405}};
    for (int row = 0; row < screen::kGraphicsHeight_px; ++row) {
        for (int col = 0; col < screen::kWidth_px; ++col) {
            bool cross = false;
            for (const auto& [x, y] : centres) {
                cross = cross || (row == y && std::abs(col - x) <= 2) ||
                        (col == x && std::abs(row - y) <= 2);
            }
            const bool marker = col == 533 && row == 239;
            EXPECT_EQ(f->colour(col, row) == dialogue::kLibrationColour, cross && !marker)
                << col << "," << row;
        }
    }
    EXPECT_TRUE(f->lit(533, 239));
}

// Case 4 in the window -1.5 to 1.5 with Earth and Moon's MU, started at rest at (x, y), drawn with
// the zero-velocity curves and nothing integrated.
dialogue_test::DialogueRun at_rest(double x, double y) {
    char keys[200];
    std::snprintf(keys, sizeof keys,
                  "%.17g\\n%.17g\\n0\\n0\\n.012155092\\n-1.5 -1.5\\n1.5 1.5\\n0\\n10\\n.01\\n", x,
                  y);
    dialogue::RunSettings settings;
    settings.views.zvc = true;
    settings.max_steps = 0;
    return run_dialogue(choose(4) + keys, settings);
}

constexpr double kMoonMu = 0.012155092;

struct Pixel {
    int col, row;
};

Pixel pixel_of(double x, double y) {
    const auto w = screen::WorldWindow::from_corners(-1.5F, -1.5F, 1.5F, 1.5F);
    return {static_cast<int>(w->x_px(x)), static_cast<int>(w->y_px(y))};
}

constexpr std::uint8_t kForbidden = 1;
constexpr std::uint8_t kCurve = 3;

// At rest at L4, C is the least 2 Omega, 3 - MU (1 - MU): no point is forbidden, and row 29 says so
// in the program's number format (2.98799265426153).
TEST(ZeroVelocityCurves, AtRestAtL4ThereIsNoForbiddenRegionAndALineSaysSo) {
    const auto L = model::libration_points(kMoonMu);
    const auto run = at_rest(L[3].x, L[3].y);
    ASSERT_TRUE(run.frame->graphics());
    for (int row = 0; row < screen::kGraphicsHeight_px; ++row) {
        for (int col = 0; col < screen::kWidth_px; ++col) {
            const std::uint8_t c = run.pixel(col, row);
            ASSERT_TRUE(c != kForbidden && c != kCurve) << col << "," << row;
        }
    }
    const std::string row29 = lines_of(run.text).at(28);
    EXPECT_EQ(row29, at(18, "no forbidden region at C = 2.98799265426153"));
}

// Just above the least 2 Omega (at rest a little above L4), the forbidden region is two small
// islands about L4 and L5; the primaries' neighbourhoods and the far side are free.
TEST(ZeroVelocityCurves, JustAboveTheLeastPotentialOnlyL4AndL5AreForbidden) {
    const auto L = model::libration_points(kMoonMu);
    const auto run = at_rest(L[3].x, L[3].y + 0.02);
    for (const int i : {3, 4}) {
        const Pixel p = pixel_of(L[i].x, L[i].y);
        EXPECT_EQ(run.pixel(p.col, p.row), kForbidden) << "L" << i + 1;
    }
    for (const auto& [x, y] : {std::pair{1.45, 0.0}, std::pair{-1.45, 0.0}, std::pair{0.0, 0.0},
                               std::pair{1 - kMoonMu, 0.05}, std::pair{L[3].x, 0.3}}) {
        const Pixel p = pixel_of(x, y);
        EXPECT_EQ(run.pixel(p.col, p.row), 0) << x << "," << y;
    }
    EXPECT_EQ(lines_of(run.text).at(28), "");
}

// A body dropped at rest is where its speed is zero: on its own curve, so an edge pixel of the
// region is next to its start, the region beyond it.
TEST(ZeroVelocityCurves, ABodyDroppedAtRestSitsOnItsOwnCurve) {
    const auto run = at_rest(0.5, 0.5);
    const Pixel start = pixel_of(0.5, 0.5);
    bool curve_next = false;
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            curve_next = curve_next || run.pixel(start.col + dc, start.row + dr) == kCurve;
        }
    }
    EXPECT_TRUE(curve_next);
    const Pixel far = pixel_of(0.5 * 1.2, 0.5 * 1.2);  // further out, 2 Omega lower: forbidden
    EXPECT_EQ(run.pixel(far.col, far.row), kForbidden);
    const Pixel near = pixel_of(0.5 * 0.8, 0.5 * 0.8);
    EXPECT_EQ(run.pixel(near.col, near.row), 0);
}

// A body at rest at the program's own L4 (Earth and Moon's MU of the textbooks) in a window 2E-7
// wide about it: the pixels next to L4 give 2 Omega a unit lower than L4 itself, and none of them
// may be shaded while row 29 says that no point is forbidden.
TEST(ZeroVelocityCurves, TheLineAndTheShadingAgreeAtTheLeastPotential) {
    const double MU = 0.012150585;
    const auto L = model::libration_points(MU);
    char keys[300];
    std::snprintf(keys, sizeof keys,
                  "%.17g\\n%.17g\\n0\\n0\\n%.17g\\n%.17g %.17g\\n%.17g %.17g\\n0\\n1\\n.01\\n",
                  L[3].x, L[3].y, MU, L[3].x - 1e-7, L[3].y - 1e-7, L[3].x + 1e-7, L[3].y + 1e-7);
    dialogue::RunSettings settings;
    settings.views.zvc = true;
    settings.max_steps = 0;
    const auto run = run_dialogue(choose(4) + keys, settings);
    ASSERT_TRUE(run.frame->graphics());
    ASSERT_EQ(lines_of(run.text).at(28).substr(17, dialogue::kNoRegionText.size()),
              dialogue::kNoRegionText);
    int shaded = 0;
    for (int row = 0; row < screen::kGraphicsHeight_px; ++row) {
        for (int col = 0; col < screen::kWidth_px; ++col) {
            const int c = run.pixel(col, row);
            shaded += c == kForbidden || c == kCurve ? 1 : 0;
        }
    }
    EXPECT_EQ(shaded, 0);
}

// The libration crosses of case 4 in the window -1.5 to 1.5 with a body at (.3, .31) and nothing
// integrated: the pixels of the five crosses for the mass ratio given.
struct TeachingPicture {
    dialogue_test::DialogueRun run;

    explicit TeachingPicture(const char* MU) {
        dialogue::RunSettings settings;
        settings.views.libration = true;
        settings.max_steps = 0;
        run = run_dialogue(
            choose(4) + ".3\\n.31\\n0\\n0\\n" + MU + "\\n-1.5 -1.5\\n1.5 1.5\\n0\\n1\\n.01\\n",
            settings);
    }

    [[nodiscard]] bool marked(Pixel p) const {
        return run.pixel(p.col, p.row) == dialogue::kLibrationColour;
    }
};

// At equal masses L1 is the centre of mass, exactly 0: its cross is centred on that pixel, with
// one arm pixel each way in its colour (nothing else is drawn there) and none beyond the arms.
TEST(LibrationCrosses, AtEqualMassesL1IsCentredOnTheCentreOfMass) {
    const TeachingPicture picture("0.5");
    const Pixel centre = pixel_of(0.0, 0.0);
    for (int d = -2; d <= 2; ++d) {
        EXPECT_TRUE(picture.marked({centre.col + d, centre.row})) << d;
        EXPECT_TRUE(picture.marked({centre.col, centre.row + d})) << d;
    }
    EXPECT_FALSE(picture.marked({centre.col - 3, centre.row}));
    EXPECT_FALSE(picture.marked({centre.col + 3, centre.row}));
}

// For a tiny mass ratio L1 and L2 sit on the Moon: their crosses show inside its circle, as the
// arms of L3 do at the Earth's far side.
TEST(LibrationCrosses, TinyMassRatiosStillShowL1AndL2AtTheMoon) {
    for (const char* MU : {"1E-200", "4.9406564584124654E-324"}) {
        const TeachingPicture picture(MU);
        const Pixel moon = pixel_of(1.0, 0.0);
        EXPECT_TRUE(picture.marked({moon.col, moon.row})) << MU;
        EXPECT_TRUE(picture.marked(pixel_of(-1.0, 0.0))) << MU;
    }
}

// WCAG's relative luminance and contrast ratio of two colours of the screen's palette.
double luminance(std::uint8_t index) {
    const screen::Rgb c = screen::kPalette.at(index);
    const auto linear = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double contrast(std::uint8_t a, std::uint8_t b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The crosses stand out at least 3 : 1 from what they are seen against, and from the orbit's
// white points (the marker, the primaries and the header are white too). No lit colour stands
// 3 : 1 from both black and the curves' dark cyan, so the outline, between the plus and all else,
// is what the plus is seen against where it meets a curve.
TEST(LibrationCrosses, StandOutAtLeastThreeToOneFromWhatTheyMeet) {
    struct Row {
        const char* what;
        std::uint8_t colour;
        std::uint8_t against;
        double ratio;  // to two places
    };
    const std::vector<Row> rows{
        {"the cross on its outline", dialogue::kLibrationColour, dialogue::kLibrationOutline, 6.68},
        {"the cross on the region", dialogue::kLibrationColour, 1, 4.23},
        {"the cross beside the orbit's points", dialogue::kLibrationColour, screen::kGraphicsColour,
         3.14},
        {"the outline on the region's edge", dialogue::kLibrationOutline, 3, 7.33},
        {"the old grey on the region", 8, 1, 1.78},
    };
    for (const Row& row : rows) {
        const double ratio = contrast(row.colour, row.against);
        EXPECT_NEAR(ratio, row.ratio, 0.005) << row.what;
        if (row.colour != 8) {
            EXPECT_GE(ratio, 3.0) << row.what;
        }
    }
    for (std::uint8_t c = 0; c < screen::kPalette.size(); ++c) {
        EXPECT_FALSE(contrast(c, 0) >= 3.0 && contrast(c, 3) >= 3.0) << int{c};
    }
}

// In the picture of the views, every pixel of a plus is in the crosses' colour unless the orbit,
// the marker or a primary went over it, and every pixel next to it is in the outline's colour,
// or white: the region and its edge never touch a cross.
TEST(LibrationCrosses, EachCrossIsOutlinedInTheRegion) {
    dialogue::RunSettings settings;
    settings.views.zvc = true;
    settings.views.libration = true;
    settings.max_steps = 0;
    const auto run = run_dialogue(
        choose(4) + ".5\\n.5\\n0\\n0\\n.012155092\\n-1.5 -1.5\\n1.5 1.5\\n0\\n10\\n.01\\n",
        settings);
    const auto L = model::libration_points(kMoonMu);
    int in_region = 0;
    for (const model::LibrationPoint& point : L) {
        const Pixel centre = pixel_of(point.x, point.y);
        for (int dr = -3; dr <= 3; ++dr) {
            for (int dc = -3; dc <= 3; ++dc) {
                const bool plus = (dr == 0 && std::abs(dc) <= 2) || (dc == 0 && std::abs(dr) <= 2);
                const bool ring = !plus && ((std::abs(dr) <= 1 && std::abs(dc) <= 3) ||
                                            (std::abs(dc) <= 1 && std::abs(dr) <= 3));
                const std::uint8_t c = run.pixel(centre.col + dc, centre.row + dr);
                if (plus) {
                    EXPECT_TRUE(c == dialogue::kLibrationColour || c == screen::kGraphicsColour)
                        << point.x << "," << point.y << " " << dc << "," << dr;
                } else if (ring) {
                    EXPECT_TRUE(c == dialogue::kLibrationOutline || c == screen::kGraphicsColour)
                        << point.x << "," << point.y << " " << dc << "," << dr;
                }
            }
        }
        // Here all five stand in the region: it shows just beyond each outline.
        in_region += run.pixel(centre.col + 4, centre.row) == kForbidden ? 1 : 0;
    }
    EXPECT_EQ(in_region, 5);
}

TEST(OrbitDisplay, CaseFourHasNoMarkerAndNothingOnTheLastRow) {
    // Case 1 first, so that its marker and caption are still in the record.
    const std::string case4 = choose(4) +
                              ".3\\n0\\n0\\n-2.536145497\\n.012155092\\n-1.25 -1.25\\n1.25 1.25\\n"
                              "0\\n.05\\n.01\\n";
    const auto run = run_dialogue(choose(1) + "ky\\n" + case4);
    ASSERT_TRUE(run.frame->graphics());
    EXPECT_EQ(run.text, grid({{1, pad("    X0 =  .3", 55) + "XDOT0 =  0"},
                              {2, pad("    Y0 =  0", 55) + "YDOT0 = -2.536145497"}},
                             30));
    EXPECT_EQ(run.pixel(533, 239), 0);
    EXPECT_EQ(run.pixel(316 - 5, 239), screen::kGraphicsColour);
    EXPECT_EQ(run.pixel(572 + 2, 239), screen::kGraphicsColour);
    for (int row = 29 * screen::kCellHeight_px; row < screen::kGraphicsHeight_px; ++row) {
        for (int col = 0; col < screen::kWidth_px; ++col) {
            ASSERT_EQ(run.pixel(col, row), 0) << col << "," << row;
        }
    }
}

TEST(OrbitDisplay, AKeyOnTheFinishedPictureReturnsToTextMode) {
    const auto run = run_dialogue(choose(2) + "k");
    EXPECT_FALSE(run.frame->graphics());
    EXPECT_EQ(run.frame->rows(), screen::kTextRows);
}

// The whole program, headless, to an orbit screen, written as a PNG by the headless mode and
// compared with the golden picture by what the two show.
void expect_golden(const std::string& name, const std::string& keys,
                   const dialogue::RunSettings& settings = {}) {
    const std::filesystem::path shot = std::filesystem::path(testing::TempDir()) /
                                       ("trajek_dialogue_" + std::to_string(getpid()) + "_" + name);
    backends::headless::HeadlessBackend backend(
        backends::headless::parse_key_script(keys),
        backends::headless::SnapshotTargets{shot.string(), std::nullopt});
    std::string err;
    ASSERT_EQ(dialogue::run_program(backend, settings, err), 0);
    const auto actual = output_test::read_png(shot.string());
    const auto golden = output_test::read_png(std::string(TRAJEK_GOLDEN_DIR) + "/" + name);
    std::filesystem::remove(shot);
    ASSERT_EQ(actual.width, static_cast<png_uint_32>(screen::kWidth_px));
    ASSERT_EQ(actual.height, static_cast<png_uint_32>(screen::kGraphicsHeight_px));
    ASSERT_EQ(golden.width, actual.width);
    ASSERT_EQ(golden.height, actual.height);
    EXPECT_TRUE(output_test::rgb_pixels(actual) == output_test::rgb_pixels(golden)) << name;
}

class GoldenOrbit : public testing::TestWithParam<int> {};

TEST_P(GoldenOrbit, MatchesTheCommittedPicture) {
    const int SEL = GetParam();
    expect_golden("case" + std::to_string(SEL) + ".png", choose(SEL));
}

// A body dropped at rest halfway out, between the primaries' line and L4, with both views.
TEST(GoldenViews, ZeroVelocityCurvesAndLibrationPointsMatchTheCommittedPicture) {
    dialogue::RunSettings settings;
    settings.views.zvc = true;
    settings.views.libration = true;
    expect_golden(
        "rest_zvc_libration.png",
        choose(4) + ".5\\n.5\\n0\\n0\\n.012155092\\n-1.5 -1.5\\n1.5 1.5\\n0\\n10\\n.01\\n",
        settings);
}

INSTANTIATE_TEST_SUITE_P(BuiltinCases, GoldenOrbit, testing::Values(1, 2, 3));

std::vector<double> numbers_of(const std::string& line) {
    std::vector<double> values;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) {
        values.push_back(std::strtod(field.c_str(), nullptr));
    }
    return values;
}

// The trace of a dialogue run, read back once it is finished.
std::vector<std::string> traced(std::string_view keys, std::optional<std::int64_t> max_steps = {}) {
    const output_test::OutputFolder folder;
    const std::string path = folder.file("trace.csv");
    records::Trace trace(path);
    run_dialogue(keys, dialogue::RunSettings{&trace, max_steps, std::nullopt});
    trace.finish();
    return lines_of(output_test::slurp(path));
}

TEST(OrbitTrace, CaseOneStartsAtTheInitialStateWithOneLinePerAcceptedStepToTheFinalTime) {
    const auto lines = traced(choose(1));
    ASSERT_EQ(lines.size(), 1U + 1U + 424U);
    EXPECT_EQ(lines.front(), "t,x,xdot,y,ydot");
    EXPECT_EQ(lines[1], "0,0.30000016099999999,0,0,-2.5361454970000001");
    const auto first = numbers_of(lines[2]);
    ASSERT_EQ(first.size(), 5U);
    EXPECT_NEAR(first[0], 0.0043, 0.0001);
    EXPECT_NEAR(first[1], 0.300, 0.001);
    EXPECT_NEAR(first[3], -0.0109, 0.0001);
    const auto last = numbers_of(lines.back());
    ASSERT_EQ(last.size(), 5U);
    EXPECT_EQ(last[0], 5.349501906);
    EXPECT_NEAR(last[1], 0.300000161, 2e-5);
    EXPECT_NEAR(last[4], -2.536145497, 1e-4);
}

TEST(OrbitTrace, EveryPassAddsItsLinesUnderTheOneHeader) {
    const auto lines = traced(choose(1) + "ky\\n" + choose(1));
    ASSERT_EQ(lines.size(), 1U + 2U * 425U);
    EXPECT_EQ(lines[1 + 425], lines[1]);  // the second pass starts from the same state
}

// The case-4 orbit of case 1 run on to a final time it would never reach.
std::string endless_case4() {
    return choose(4) +
           ".3\\n0\\n0\\n-2.536145497\\n.012155092\\n-1.25 -1.25\\n1.25 1.25\\n0\\n1E300\\n.01\\n";
}

TEST(MaxSteps, TheDrawingEndsAfterThatManyAcceptedStepsAndTheKeyWaitFollows) {
    struct Row {
        std::string keys;
        std::int64_t max_steps;
        std::size_t points;  // initial state and accepted steps
    };
    const Row rows[] = {
        {choose(1), 100, 101},         {choose(1), 1, 2}, {choose(1), 0, 1},
        {choose(1), 424, 425},   // the whole orbit, exactly
        {choose(1), 5000, 425},  // a bound beyond the orbit's end changes nothing
        {endless_case4(), 3000, 3001},
    };
    for (const Row& row : rows) {
        const auto lines = traced(row.keys, row.max_steps);
        EXPECT_EQ(lines.size(), 1U + row.points) << row.keys << " " << row.max_steps;
        // Then the wait for a key: the key after the picture reaches the closing question.
        const auto run =
            run_dialogue(row.keys + "k", dialogue::RunSettings{nullptr, row.max_steps, {}});
        EXPECT_NE(run.text.find("Another selection"), std::string::npos) << row.max_steps;
    }
}

TEST(MaxSteps, TheLastPointOfABoundedDrawingIsTheLastOneTracedAndPlotted) {
    const output_test::OutputFolder folder;
    records::Trace trace(folder.file("t.csv"));
    backends::headless::HeadlessBackend backend{{}};
    screen::Screen screen{backend};
    dialogue::DialogueState state;
    state.NEQ = 4;
    state.SEL = 1;
    state.TOL = 1e-8;
    dialogue::set_builtin_case(1, state.params);
    dialogue::draw_orbit(screen, state, dialogue::RunSettings{&trace, 200, {}});
    trace.finish();
    const auto lines = lines_of(output_test::slurp(folder.file("t.csv")));
    ASSERT_EQ(lines.size(), 1U + 201U);
    EXPECT_EQ(lines.back(),
              records::trace_line(state.params.TI, state.params.Y).substr(0, lines.back().size()));
    EXPECT_LT(state.params.TI, state.params.TF);
}

}  // namespace
