// The headless backend: the snapshot written when the keys run out, and how its input ended.

#include "backends/headless/headless_backend.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "output/png_reader.hpp"
#include "screen/program_end.hpp"
#include "screen/screen.hpp"
#include "screen/screen_fixture.hpp"

namespace {

// Each test puts a screen::Screen on a HeadlessBackend and drives it through the screen's own
// calls. Keys come from a script given at construction; a read that gets past them makes the
// screen meet an end, which screen_test::end_of returns for comparison. The snapshot targets are a
// PNG path and a text path, either of which may be left out. Running out of keys writes the
// snapshot, and so does finish() if that has not happened yet, so the tests look at the files or
// the captured output after one or both.
std::string temp_path(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            (name + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
        .string();
}

std::string read_file(const std::string& path) {
    // Binary mode keeps line ends untranslated for the exact comparisons; a file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HeadlessBackend, SnapshotWhenTheKeysRunOut) {
    const std::string png = temp_path("trajek_snap") + ".png";
    const std::string text = temp_path("trajek_snap") + ".txt";
    backends::headless::HeadlessBackend backend{backends::headless::parse_key_script("4\\n1"),
                                                {png, text}};
    screen::Screen screen{backend};
    screen.locate(17, 1);
    screen.print("Selection ( 1, 2, 3 or 4 )");
    screen.newline();
    EXPECT_EQ(screen.read_line(), "4");
    // The first read took 4 and Enter. This one gets the 1 but no Enter, so the keys run out in
    // the middle of a line, and that writes the snapshot.
    EXPECT_EQ(screen_test::end_of([&] { screen.read_line(); }), screen_test::kKeysUsedUp);

    // The text covers all 25 lines: locate(17, 1) leaves 16 empty above, three are used, 6 stay
    // empty below. The unfinished 1 is included.
    std::string expected(16, '\n');
    expected += "Selection ( 1, 2, 3 or 4 )\n? 4\n? 1\n" + std::string(6, '\n');
    EXPECT_EQ(read_file(text), expected);
    EXPECT_EQ(screen::text_dump(screen.frame()), expected);

    const auto image = output_test::read_png(png);
    screen::Pixels shown{};
    screen::compose(screen.frame(), shown);
    // std::equal takes its length from the image alone, so a wrong size has to stop the test
    // before the comparison.
    ASSERT_EQ(image.indices.size(), 640U * 400U);
    EXPECT_TRUE(std::equal(image.indices.begin(), image.indices.end(), shown.begin()));

    // finish() does not write it a second time.
    std::filesystem::remove(text);
    // The frame has not changed, so a second write would leave equal contents; only the removed
    // file coming back can reveal it.
    backend.finish(screen.frame());
    EXPECT_FALSE(std::filesystem::exists(text));
    std::filesystem::remove(png);
}

// A backend built on the headless one sees finish() only when the program ends.
TEST(HeadlessBackend, RunningOutOfKeysDoesNotCallFinish) {
    struct Counting : backends::headless::HeadlessBackend {
        using HeadlessBackend::HeadlessBackend;
        void finish(const screen::Frame& frame) override {
            ++finishes;
            HeadlessBackend::finish(frame);
        }
        int finishes = 0;
    };
    // The script is empty, so the first wait_key() already meets the end.
    Counting backend{{}};
    screen::Screen screen{backend};
    EXPECT_EQ(screen_test::end_of([&] { screen.wait_key(); }), screen_test::kKeysUsedUp);
    EXPECT_EQ(backend.finishes, 0);
}

TEST(HeadlessBackend, FinishWritesTheSnapshotOnce) {
    const std::string text = temp_path("trajek_finish") + ".txt";
    backends::headless::HeadlessBackend backend{{}, {std::nullopt, text}};
    screen::Screen screen{backend};
    screen.print("bye");
    backend.finish(screen.frame());
    EXPECT_EQ(read_file(text), "bye\n" + std::string(24, '\n'));
    std::filesystem::remove(text);
}

TEST(HeadlessBackend, TextToStandardOutput) {
    backends::headless::HeadlessBackend backend{{}, {std::nullopt, "-"}};
    screen::Screen screen{backend};
    screen.print("on stdout");
    ::testing::internal::CaptureStdout();
    // The snapshot is written during this wait, so capturing has to start before it.
    EXPECT_EQ(screen_test::end_of([&] { screen.wait_key(); }), screen_test::kKeysUsedUp);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "on stdout\n" + std::string(24, '\n'));
}

TEST(HeadlessBackend, WithoutTargetsNothingIsWritten) {
    backends::headless::HeadlessBackend backend{{}};
    screen::Screen screen{backend};
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(screen_test::end_of([&] { screen.wait_key(); }), screen_test::kKeysUsedUp);
    // Both occasions for writing, keys running out and finish(), fall within the capture.
    backend.finish(screen.frame());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

struct EndRow {
    const char* keys;
    std::optional<screen::End> end;  // once the screen has waited for keys until it could not
};

TEST(HeadlessBackend, TellsHowItsInputEnded) {
    const EndRow rows[] = {
        {"ab", screen_test::kKeysUsedUp},
        {"a\\cb", screen_test::kBreak},
        {"\\c", screen_test::kBreak},
    };
    for (const EndRow& row : rows) {
        backends::headless::HeadlessBackend backend{backends::headless::parse_key_script(row.keys)};
        screen::Screen screen{backend};
        const std::optional<screen::End> met = screen_test::end_of([&] {
            // The loop has no exit of its own: it stops when the end met in wait_key() leaves the
            // lambda. For "ab" that is the third call.
            for (;;) {
                screen.wait_key();
            }
        });
        EXPECT_EQ(met, row.end) << row.keys;
        EXPECT_EQ(backend.end(), row.end) << row.keys;
    }
}

TEST(HeadlessBackend, AnEndIsNotReachedWhileKeysStandBeforeIt) {
    backends::headless::HeadlessBackend backend{backends::headless::parse_key_script("a\\c")};
    screen::Screen screen{backend};
    screen.print("drawing");  // reads no keys, so the break behind the key is not reached
    // end() tells what reading has reached, not what the script contains.
    EXPECT_EQ(backend.end(), std::nullopt);
}

}  // namespace
