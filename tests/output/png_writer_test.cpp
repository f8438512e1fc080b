// The PNG writer, read back with libpng: a true 4-bit palette image of the shown frame.

#include "output/png_writer.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "output/output_folder.hpp"
#include "output/png_reader.hpp"

namespace {

// Writes frames as PNG files and compares what libpng reads back with the frame itself: size, bit
// depth, palette and every index. Each picture test goes through temp_path, the writer, read_png
// and removal of the file before it checks anything. The failure tests go through failure_of,
// which turns a thrown OutputError into its message.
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
        // The step of 7 shares no factor with 16, so sixteen neighbouring pixels show all sixteen
        // colours, and i / 640 shifts each row by one: pixel 3 gets 21 % 16 = 5, pixel 640 gets
        // 4481 % 16 = 1.
        frame.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
    }
    const std::string path = temp_path("trajek_png_graphics");
    output::write_png(frame, path);
    const auto image = output_test::read_png(path);
    std::filesystem::remove(path);

    EXPECT_EQ(image.width, 640U);
    EXPECT_EQ(image.height, 480U);
    EXPECT_EQ(image.bit_depth, 4);
    EXPECT_EQ(image.colour_type, PNG_COLOR_TYPE_PALETTE);
    // An assertion that stops the test, because the loop below indexes sixteen entries.
    ASSERT_EQ(image.palette.size(), 16U);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(image.palette[i].red, screen::kPalette[i].r);
        EXPECT_EQ(image.palette[i].green, screen::kPalette[i].g);
        EXPECT_EQ(image.palette[i].blue, screen::kPalette[i].b);
    }
    ASSERT_EQ(image.indices.size(), frame.pixels.size());
    EXPECT_TRUE(std::equal(image.indices.begin(), image.indices.end(), frame.pixels.begin()));
}

TEST(PngWriter, TextFrameIsItsHeightWithTheCursorDrawnIn) {
    screen::Frame frame;
    // Row and column count from 1: row 2 covers pixel rows 16 to 31, column 3 starts at (3 - 1) *
    // 8 = 16.
    frame.cursor = screen::CellPos{2, 3};
    const std::string path = temp_path("trajek_png_text");
    output::write_png(frame, path);
    const auto image = output_test::read_png(path);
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
    // Eight columns by two rows; with the position check above, this shows that the whole
    // underline is there.
    EXPECT_EQ(lit, 16);
}

std::string failure_of(const std::string& path) {
    try {
        output::write_png(screen::Frame{}, path);
    } catch (const output::OutputError& error) {
        return error.what();
    }
    // No system message reads like this, so an unexpected success fails the comparison.
    return "(written)";
}

TEST(PngWriter, AFailureNamesTheFileAndTheSystemsReason) {
    EXPECT_EQ(failure_of("/nonexistent-dir/x.png"),
              "cannot write /nonexistent-dir/x.png: No such file or directory");
    // libpng's own writes and flushes: the reason is the system's, not libpng's "Write Error".
    EXPECT_EQ(failure_of("/dev/full"), "cannot write /dev/full: No space left on device");
}

TEST(PngWriter, AFailedWriteLeavesTheOldPictureAndNoOtherFile) {
    const output_test::OutputFolder folder;
    const std::string path = folder.file("shot.png");
    output::write_output_file(path, "old picture");
    // A limit on the file size makes the disk full for this process; SIGXFSZ would end it.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit drops to 100 bytes; keeping the hard limit lets the process raise it
    // again afterwards.
    const rlimit limit{100, previous.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string message = failure_of(path);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_EQ(message, "cannot write " + path + ": File too large");
    EXPECT_EQ(output_test::slurp(path), "old picture");
    // The folder's listing also shows that the failed attempt left no partial file behind.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"shot.png"});
}

}  // namespace
