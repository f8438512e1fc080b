// The PNG writer, read back with libpng: a true 4-bit palette image of the shown frame.

#include "screen/png_writer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "png_reader.hpp"

namespace {

// The seed stays the same within one run, so the name alone has to keep the files of two tests
// apart.
std::string temp_path(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            (name + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ".png"))
        .string();
}

TEST(PngWriter, RoundTripOfAGraphicsFrame) {
    screen::Frame frame;
    frame.mode = screen::DisplayMode::Graphics;
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        // 7 is odd, so any 16 neighbours in a row take all 16 colours. 640 * 7 is a multiple of
        // 16, so without i / 640 every row would be the same and a mixed-up row would go unseen.
        // With it, row 0 starts 0, 7, 14 and row 1 starts 1, 8, 15.
        frame.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
    }
    const std::string path = temp_path("trajek_png_graphics");
    screen::write_png(frame, path);
    const auto image = screen_test::read_png(path);
    // The image is in memory by now; removing the file here means a failed ASSERT below, which
    // returns at once, leaves nothing behind.
    std::filesystem::remove(path);

    EXPECT_EQ(image.width, 640U);
    EXPECT_EQ(image.height, 480U);
    EXPECT_EQ(image.bit_depth, 4);
    EXPECT_EQ(image.colour_type, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(image.palette.size(), 16U);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(image.palette[i].red, screen::kPalette[i].r);
        EXPECT_EQ(image.palette[i].green, screen::kPalette[i].g);
        EXPECT_EQ(image.palette[i].blue, screen::kPalette[i].b);
    }
    // std::equal goes by the length of the first range alone, so the sizes must agree before it
    // runs.
    ASSERT_EQ(image.indices.size(), frame.pixels.size());
    EXPECT_TRUE(std::equal(image.indices.begin(), image.indices.end(), frame.pixels.begin()));
}

TEST(PngWriter, TextFrameIsItsHeightWithTheCursorDrawnIn) {
    screen::Frame frame;
    frame.cursor = screen::CellPos{2, 3};
    const std::string path = temp_path("trajek_png_text");
    screen::write_png(frame, path);
    const auto image = screen_test::read_png(path);
    std::filesystem::remove(path);

    EXPECT_EQ(image.height, 400U);
    ASSERT_EQ(image.indices.size(), 640U * 400U);
    // The cursor: the last two pixel rows of cell (2, 3), columns 16 to 23.
    int lit = 0;
    for (std::size_t i = 0; i < image.indices.size(); ++i) {
        if (image.indices[i] != 0) {
            ++lit;
            const std::size_t x = i % 640;
            const std::size_t y = i / 640;
            EXPECT_TRUE(x >= 16 && x < 24 && (y == 30 || y == 31)) << x << "," << y;
            EXPECT_EQ(image.indices[i], screen::kTextColour);
        }
    }
    // 8 columns by 2 rows. As each lit pixel was found inside that box, a count of 16 means the
    // box is filled completely.
    EXPECT_EQ(lit, 16);
}

TEST(PngWriter, UnwritablePathThrows) {
    const screen::Frame frame;
    EXPECT_THROW(screen::write_png(frame, "/nonexistent-dir/x.png"), screen::PngError);
}

}  // namespace
