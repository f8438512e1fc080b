// What the window renders, read back before it is shown, against compose(frame): every pixel in
// its palette colour, text mode centred between black bars, and whole-factor nearest scaling.

#include "backends/window/presenter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/frame.hpp"
#include "sdl_dummy.hpp"

namespace backends::window {

using screen::CellPos;
using screen::compose;
using screen::DisplayMode;
using screen::Frame;
using screen::kGraphicsHeight_px;
using screen::kPalette;
using screen::kTextColour;
using screen::kWidth_px;
using screen::Pixels;
using screen::Rgb;

namespace {

// Opaque alpha in the top byte, then red, green and blue. The channels are widened to 32 bits
// before the shift. The index goes into kPalette unchecked, so callers must pass a valid colour.
std::uint32_t argb(std::uint8_t index) {
    const Rgb c = kPalette[index];
    return 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

// Every colour index in stripes and a diagonal, so that a swapped channel, a shifted row or a
// lost column all show.
Frame pattern_frame(bool graphics) {
    Frame frame;
    // The mode is set before the loops because height_px() depends on it: a text frame has fewer
    // rows to fill than a graphics one.
    frame.mode = graphics ? DisplayMode::Graphics : DisplayMode::Text;
    for (int y = 0; y < frame.height_px(); ++y) {
        for (int x = 0; x < kWidth_px; ++x) {
            // Stripes 3 pixels wide and 7 high: at x = 10, y = 20 the index is 3 + 2 = 5. The
            // diagonal overrides them with 15.
            const int index = x == y ? 15 : (x / 3 + y / 7) % 16;
            frame.pixels[static_cast<std::size_t>(y * kWidth_px + x)] =
                static_cast<std::uint8_t>(index);
        }
    }
    // The cell counts from 1. Its underline starts at x = 32, y = 47 of the text picture, where
    // the pattern gives (10 + 6) % 16 = 0, so the text colour seen there comes from the cursor.
    frame.cursor = CellPos{3, 5};
    return frame;
}

// compose(frame) as it must appear on the 640 x 480 screen, scaled by a whole factor.
std::vector<std::uint32_t> expected_screen(const Frame& frame, int factor) {
    Pixels composed{};
    compose(frame, composed);
    // Height of one black bar in unscaled pixels: 0 for graphics, (480 - 400) / 2 = 40 for text.
    const int top = (kGraphicsHeight_px - frame.height_px()) / 2;
    const int width = kWidth_px * factor;
    // Starts out wholly in colour 0, so the rows skipped below are the bars.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * kGraphicsHeight_px * factor,
                                   argb(0));
    for (int y = 0; y < kGraphicsHeight_px * factor; ++y) {
        // Scaled back first, then moved by the bar, as top is in unscaled pixels. For text at
        // factor 1, rows 40 to 439 map to 0 to 399; row 39 gives -1 and row 440 gives 400, both
        // skipped.
        const int src_y = y / factor - top;
        if (src_y < 0 || src_y >= frame.height_px()) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            out[static_cast<std::size_t>(y * width + x)] =
                argb(composed[static_cast<std::size_t>(src_y * kWidth_px + x / factor)]);
        }
    }
    return out;
}

class PresenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before SDL_Init, which picks the video driver.
        testing::use_dummy_video_driver();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        std::string why;
        presenter_ = Presenter::create(why);
        // A failure here skips the test's body, but TearDown still runs, with an empty presenter_.
        ASSERT_NE(presenter_, nullptr) << why;
    }
    void TearDown() override {
        // The presenter goes before SDL_Quit, while the video system it was created on is still
        // up.
        presenter_.reset();
        SDL_Quit();
    }

    // Resizes the window and lets the renderer see the new size.
    void resize(int width, int height) {
        SDL_SetWindowSize(presenter_->sdl_window(), width, height);
        SDL_PumpEvents();
    }

    std::unique_ptr<Presenter> presenter_;
};

TEST_F(PresenterTest, GraphicsFrameIsComposedPixelForPixel) {
    const Frame frame = pattern_frame(true);
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> shown = presenter_->render_and_read_back(frame, width, height);
    // The size is checked first, so a wrong scale fails with two numbers rather than with a
    // difference of 307200 pixels.
    ASSERT_EQ(width, kWidth_px);
    ASSERT_EQ(height, kGraphicsHeight_px);
    EXPECT_EQ(shown, expected_screen(frame, 1));
}

TEST_F(PresenterTest, TextFrameStandsCentredBetweenBlackBars) {
    const Frame frame = pattern_frame(false);
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> shown = presenter_->render_and_read_back(frame, width, height);
    ASSERT_EQ(width, kWidth_px);
    ASSERT_EQ(height, kGraphicsHeight_px);
    const std::vector<std::uint32_t> expected = expected_screen(frame, 1);
    EXPECT_EQ(shown, expected);
    // The cursor underline of cell (3, 5) lands 40 rows down, below the top bar.
    EXPECT_EQ(expected[static_cast<std::size_t>((40 + 3 * 16 - 1) * kWidth_px + 4 * 8)],
              argb(kTextColour));
}

// The same presenter draws both frames. The graphics frame fills all 480 rows and the text frame
// only the middle 400, so anything not cleared in between would show in the bars.
TEST_F(PresenterTest, SwitchingFromGraphicsToTextClearsTheBars) {
    int width = 0;
    int height = 0;
    presenter_->render_and_read_back(pattern_frame(true), width, height);
    const Frame text = pattern_frame(false);
    EXPECT_EQ(presenter_->render_and_read_back(text, width, height), expected_screen(text, 1));
}

TEST_F(PresenterTest, LargerWindowScalesByTheWholeFactorThatFits) {
    // 1300 / 640 and 1000 / 480 are both a little over 2, so the factor is 2. The picture read
    // back is 1280 x 960, without the 20 columns and 40 rows left over.
    resize(1300, 1000);
    const Frame frame = pattern_frame(true);
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> shown = presenter_->render_and_read_back(frame, width, height);
    ASSERT_EQ(width, 2 * kWidth_px);
    ASSERT_EQ(height, 2 * kGraphicsHeight_px);
    EXPECT_EQ(shown, expected_screen(frame, 2));
}

TEST_F(PresenterTest, WindowShrinksNoFurtherThanTheWholeScreen) {
    // Smaller than 640 x 480 both ways. The window's size is asked for afterwards, as the request
    // itself must not be granted.
    resize(200, 150);
    int window_width = 0;
    int window_height = 0;
    SDL_GetWindowSize(presenter_->sdl_window(), &window_width, &window_height);
    EXPECT_EQ(window_width, kWidth_px);
    EXPECT_EQ(window_height, kGraphicsHeight_px);
    const Frame frame = pattern_frame(true);
    int width = 0;
    int height = 0;
    EXPECT_EQ(presenter_->render_and_read_back(frame, width, height), expected_screen(frame, 1));
    EXPECT_EQ(width, kWidth_px);
    EXPECT_EQ(height, kGraphicsHeight_px);
}

}  // namespace
}  // namespace backends::window
