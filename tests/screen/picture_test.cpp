// The frame in colour as the window, the page and the terminal's pixel pictures show it: the
// palette's colours, opaque, a text-mode frame centred between black bars, and a change seen
// wherever it is, the cursor and the mode included.

#include "screen/picture.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace screen {
namespace {

Rgb rgb_at(const RgbaPixels& rgba, int x, int y) {
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * kWidth_px + x) * 4;
    EXPECT_EQ(p[3], 0xFF) << x << "," << y;
    return {p[0], p[1], p[2]};
}

bool operator==(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(ToRgba, EveryColourIndexInItsPaletteColourAndTextModeBetweenBars) {
    auto pixels = std::make_unique<Pixels>();
    for (int x = 0; x < kWidth_px; ++x) {
        (*pixels)[x] = static_cast<std::uint8_t>(x % 16);
        (*pixels)[static_cast<std::size_t>(kTextHeight_px - 1) * kWidth_px + x] = 15;
    }
    auto rgba = std::make_unique<RgbaPixels>();
    rgba->fill(0x77);
    to_rgba(*pixels, kGraphicsHeight_px, *rgba);
    for (int x = 0; x < 16; ++x) {
        EXPECT_TRUE(rgb_at(*rgba, x, 0) == kPalette[static_cast<std::size_t>(x)]) << x;
    }
    to_rgba(*pixels, kTextHeight_px, *rgba);
    const int top = (kGraphicsHeight_px - kTextHeight_px) / 2;
    for (const int y : {0, top - 1, top + kTextHeight_px, kGraphicsHeight_px - 1}) {
        EXPECT_TRUE(rgb_at(*rgba, 5, y) == kPalette[0]) << y;
    }
    EXPECT_TRUE(rgb_at(*rgba, 5, top) == kPalette[5]);
    EXPECT_TRUE(rgb_at(*rgba, 5, top + kTextHeight_px - 1) == kPalette[15]);
}

TEST(ShownPicture, AChangeOfPixelCursorOrModeIsShownAndNothingElse) {
    auto picture = std::make_unique<ShownPicture>();
    auto frame = std::make_unique<Frame>();
    EXPECT_TRUE(picture->update(*frame));
    EXPECT_FALSE(picture->update(*frame));
    frame->cursor = CellPos{25, 80};
    EXPECT_TRUE(picture->update(*frame));
    EXPECT_TRUE(rgb_at(picture->rgba(), kWidth_px - 1, 40 + kTextHeight_px - 1) ==
                kPalette[kTextColour]);
    frame->cursor.reset();
    EXPECT_TRUE(picture->update(*frame));
    // A pixel below the 400 rows of text mode is not shown there.
    frame->pixels[static_cast<std::size_t>(kGraphicsHeight_px - 1) * kWidth_px] = 15;
    EXPECT_FALSE(picture->update(*frame));
    frame->mode = DisplayMode::Graphics;
    EXPECT_TRUE(picture->update(*frame));
    EXPECT_TRUE(rgb_at(picture->rgba(), 0, kGraphicsHeight_px - 1) == kPalette[15]);
    // Changes in rows apart are all shown, and what did not change stays.
    frame->pixels[300 * kWidth_px + 10] = 4;
    frame->pixels[2 * kWidth_px + 639] = 9;
    frame->pixels[kGraphicsHeight_px * kWidth_px - 1] = 0;
    EXPECT_TRUE(picture->update(*frame));
    EXPECT_TRUE(rgb_at(picture->rgba(), 10, 300) == kPalette[4]);
    EXPECT_TRUE(rgb_at(picture->rgba(), 639, 2) == kPalette[9]);
    EXPECT_TRUE(rgb_at(picture->rgba(), 639, kGraphicsHeight_px - 1) == kPalette[0]);
    EXPECT_TRUE(rgb_at(picture->rgba(), 0, kGraphicsHeight_px - 1) == kPalette[15]);
    EXPECT_TRUE(rgb_at(picture->rgba(), 11, 300) == kPalette[0]);
    EXPECT_FALSE(picture->update(*frame));
}

}  // namespace
}  // namespace screen
