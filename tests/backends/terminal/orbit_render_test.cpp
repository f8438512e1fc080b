// The orbit screen in symbols: a single lit pixel must show as the one braille dot it falls in,
// however thin the line, and an empty screen as blanks.

#include "backends/terminal/orbit_render.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace backends::terminal {

using screen::kCellHeight_px;
using screen::kCellWidth_px;
using screen::kColumns;
using screen::kGraphicsColour;
using screen::kWidth_px;
using screen::Pixels;

namespace {

struct DotCase {
    const char* name;
    int x_px;
    int y_px;
    int cell;          // index of the cell in the 80 x 30 grid
    char32_t braille;  // the pattern expected there
    friend void PrintTo(const DotCase& c, std::ostream* os) { *os << c.name; }
};

class BrailleDot : public testing::TestWithParam<DotCase> {};

TEST_P(BrailleDot, OnePixelLightsItsDot) {
    const DotCase& c = GetParam();
    Pixels pixels{};
    pixels[c.y_px * kWidth_px + c.x_px] = kGraphicsColour;
    OrbitRender render(GraphicsMode::Braille, kCellWidth_px, kCellHeight_px);
    const Symbols& symbols = render.symbols(pixels);
    EXPECT_EQ(symbols[c.cell], c.braille);
    EXPECT_EQ(std::count(symbols.begin(), symbols.end(), U' '),
              static_cast<long>(symbols.size()) - 1);
}

// Braille dots are numbered 1 2 3 7 down the left column and 4 5 6 8 down the right; dot n is
// bit n-1 of the pattern after U+2800. A cell is 8 x 16 pixels, a dot 4 x 4.
INSTANTIATE_TEST_SUITE_P(Cells, BrailleDot,
                         testing::Values(DotCase{"TopLeftDot1", 0, 0, 0, U'\u2801'},
                                         DotCase{"TopRightDot4", 7, 3, 0, U'\u2808'},
                                         DotCase{"SecondRowDot2", 1, 5, 0, U'\u2802'},
                                         DotCase{"ThirdRowDot6", 4, 8, 0, U'\u2820'},
                                         DotCase{"BottomLeftDot7", 0, 12, 0, U'\u2840'},
                                         DotCase{"BottomRightDot8", 7, 15, 0, U'\u2880'},
                                         DotCase{"LastCellDot8", 639, 479, 80 * 30 - 1, U'\u2880'},
                                         DotCase{"SecondRowOfCellsDot1", 8, 16, 81, U'\u2801'}),
                         [](const testing::TestParamInfo<DotCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(OrbitRender, EmptyScreenIsBlank) {
    OrbitRender render(GraphicsMode::Braille, kCellWidth_px, kCellHeight_px);
    const Symbols& symbols = render.symbols(Pixels{});
    EXPECT_TRUE(std::all_of(symbols.begin(), symbols.end(), [](char32_t s) { return s == U' '; }));
}

TEST(OrbitRender, FollowsChangedPixels) {
    OrbitRender render(GraphicsMode::Braille, kCellWidth_px, kCellHeight_px);
    Pixels pixels{};
    pixels[0] = kGraphicsColour;
    EXPECT_EQ(render.symbols(pixels)[0], U'\u2801');
    const unsigned long revision = render.revision();
    EXPECT_EQ(render.symbols(pixels)[0], U'\u2801');
    EXPECT_EQ(render.revision(), revision);
    pixels[0] = 0;
    EXPECT_EQ(render.symbols(pixels)[0], U' ');
    EXPECT_EQ(render.revision(), revision + 1);
}

// A full cell lit in every mode shows something there, and nothing elsewhere.
TEST(OrbitRender, LitCellShowsInEverySymbolMode) {
    for (const GraphicsMode mode :
         {GraphicsMode::Braille, GraphicsMode::Blocks, GraphicsMode::Ascii}) {
        Pixels pixels{};
        pixels[20 * kWidth_px + 100] = kGraphicsColour;  // cell 12 of row 2
        OrbitRender render(mode, kCellWidth_px, kCellHeight_px);
        const Symbols& symbols = render.symbols(pixels);
        EXPECT_NE(symbols[kColumns + 12], U' ') << static_cast<int>(mode);
        EXPECT_EQ(std::count(symbols.begin(), symbols.end(), U' '),
                  static_cast<long>(symbols.size()) - 1)
            << static_cast<int>(mode);
    }
}

TEST(OrbitRender, SixelImageIsADeviceControlString) {
    OrbitRender render(GraphicsMode::Sixels, kCellWidth_px, kCellHeight_px);
    Pixels pixels{};
    pixels[0] = kGraphicsColour;
    const std::string& image = render.image(pixels);
    ASSERT_GE(image.size(), 4U);
    EXPECT_EQ(image.substr(0, 2), "\x1BP");
    EXPECT_EQ(image.substr(image.size() - 2), "\x1B\\");
}

}  // namespace
}  // namespace backends::terminal
