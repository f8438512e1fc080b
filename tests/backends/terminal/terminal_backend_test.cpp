// The terminal backend on a terminal in memory: where the screens stand, what happens to a
// picture in the terminal's own pixels as the screens change, the notice in a terminal too
// small, and the keys and the ends of the input as the terminal sends them.

#include "backends/terminal/terminal_backend.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <filesystem>
#include <ostream>
#include <string>

#include "backends/terminal/layout.hpp"
#include "backends/terminal/terminal_guard.hpp"
#include "fake_terminal.hpp"
#include "output/output_folder.hpp"
#include "output/png_writer.hpp"

namespace backends::terminal {

using screen::CellPos;
using screen::DisplayMode;
using screen::End;
using screen::EndReason;
using screen::Frame;
using screen::Input;
using screen::kColumns;
using screen::Key;
using screen::KeyCode;
using screen::kGraphicsColour;
using screen::kWidth_px;

namespace {

using std::chrono::milliseconds;

const std::string kKittyErase = "\x1b_Ga=d,d=A\x1b\\";

std::u32string widen(std::string_view text) {
    return {text.begin(), text.end()};
}

void put_text(Frame& frame, int row, int col, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        frame.cells[(row - 1) * kColumns + col - 1 + static_cast<int>(i)] = text[i];
    }
}

Frame text_frame() {
    Frame frame;
    put_text(frame, 5, 1, "Program TRAJEK");
    return frame;
}

Frame orbit_frame() {
    Frame frame;
    frame.mode = DisplayMode::Graphics;
    put_text(frame, 1, 1, "X0 = .3");
    for (int x = 100; x < 500; ++x) {
        frame.pixels[240 * kWidth_px + x] = kGraphicsColour;
    }
    return frame;
}

class Terminal : public testing::Test {
  protected:
    // The backend on the fake terminal; drawing in progress is shown at every 256th check.
    TerminalBackend& open(GraphicsMode mode, std::string_view typed_ahead = {}) {
        backend_.emplace(std::make_unique<FakeTerminal>(state_), mode, typed_ahead,
                         milliseconds(0));
        return *backend_;
    }
    // As often as a drawing in progress looks at the backend before it is shown.
    void draw_a_while(const Frame& frame) {
        for (int i = 0; i < 256; ++i) {
            backend_->refresh(frame);
        }
    }
    // A key for the backend to return from its wait, which shows the frame first.
    void show(const Frame& frame) {
        state_.input.push_back(Received{"k"});
        ASSERT_EQ(backend_->wait_input(frame), Input(Key{KeyCode::Char, 'k'}));
    }
    [[nodiscard]] int image_writes() const {
        int count = 0;
        for (const FakeTerminal::Write& write : state_.writes) {
            count += write.bytes.size() > kKittyErase.size() ? 1 : 0;
        }
        return count;
    }
    [[nodiscard]] int erases() const {
        int count = 0;
        for (const FakeTerminal::Write& write : state_.writes) {
            count += write.bytes == kKittyErase ? 1 : 0;
        }
        return count;
    }

    FakeTerminal::State state_;
    std::optional<TerminalBackend> backend_;
};

TEST_F(Terminal, TextScreenCentredWithItsCursor) {
    open(GraphicsMode::Braille);
    Frame frame = text_frame();
    frame.cursor = CellPos{5, 16};
    show(frame);
    // 40 x 100: the 80 x 25 screen from line 7, column 10.
    EXPECT_EQ(state_.line(11).substr(10, 14), U"Program TRAJEK");
    EXPECT_TRUE(state_.cursor_shown);
    EXPECT_EQ(state_.cursor_line, 11);
    EXPECT_EQ(state_.cursor_column, 25);
}

TEST_F(Terminal, ResizeDuringADrawingRedrawsAtTheNewPlace) {
    open(GraphicsMode::Braille);
    const Frame frame = orbit_frame();
    draw_a_while(frame);
    ASSERT_EQ(state_.presents, 1);
    EXPECT_EQ(state_.line(5).substr(10, 7), U"X0 = .3");
    state_.resize({30, 80});
    draw_a_while(frame);
    EXPECT_EQ(state_.invalidations, 1);
    EXPECT_EQ(state_.line(0).substr(0, 7), U"X0 = .3");
    // The trajectory, in braille, on the line of pixel row 240.
    EXPECT_NE(state_.line(15).find_first_not_of(U' '), std::u32string::npos);
}

TEST_F(Terminal, PictureSentOnceUntilItChanges) {
    open(GraphicsMode::Kitty);
    Frame frame = orbit_frame();
    show(frame);
    ASSERT_EQ(image_writes(), 1);
    EXPECT_EQ(state_.writes.back().line, 5);
    EXPECT_EQ(state_.writes.back().column, 10);
    show(frame);
    EXPECT_EQ(image_writes(), 1);
    frame.pixels[0] = kGraphicsColour;
    show(frame);
    EXPECT_EQ(image_writes(), 2);
}

TEST_F(Terminal, PictureSentAgainAfterARedraw) {
    open(GraphicsMode::Kitty);
    const Frame frame = orbit_frame();
    show(frame);
    state_.resize({31, 80});
    show(frame);
    // The old picture deleted, everything drawn again, the same picture sent to its new place.
    EXPECT_EQ(erases(), 1);
    EXPECT_EQ(state_.invalidations, 1);
    ASSERT_EQ(image_writes(), 2);
    EXPECT_EQ(state_.writes.back().line, 0);
    EXPECT_EQ(state_.writes.back().column, 0);
}

TEST_F(Terminal, PictureDeletedOnLeavingTheOrbit) {
    open(GraphicsMode::Kitty);
    show(orbit_frame());
    show(text_frame());
    EXPECT_EQ(erases(), 1);
    EXPECT_EQ(state_.invalidations, 1);
    EXPECT_EQ(image_writes(), 1);
    EXPECT_EQ(state_.line(11).substr(10, 14), U"Program TRAJEK");
    // Once gone, it is not deleted again.
    show(text_frame());
    EXPECT_EQ(erases(), 1);
}

TEST_F(Terminal, PictureDeletedWhenTheTerminalBecomesTooSmall) {
    open(GraphicsMode::Kitty);
    show(orbit_frame());
    state_.resize({30, 80});  // a picture in pixels needs 31 lines
    show(orbit_frame());
    EXPECT_EQ(erases(), 1);
    EXPECT_EQ(image_writes(), 1);
    EXPECT_EQ(state_.line(0).substr(0, 38), U"trajek needs a terminal of at least 80");
}

TEST_F(Terminal, TooSmallNoticeWrappedToTheTerminal) {
    state_.size = {5, 20};
    open(GraphicsMode::Braille);
    show(text_frame());
    const std::vector<std::string> lines = wrap(too_small_request(25, false), 20, 5);
    ASSERT_EQ(lines.size(), 4U);
    for (int i = 0; i < 5; ++i) {
        const std::u32string expected = i < 4 ? widen(lines[i]) : U"";
        EXPECT_EQ(state_.line(i).substr(0, expected.size()), expected) << i;
        EXPECT_EQ(state_.line(i).find_first_not_of(U' ', expected.size()), std::u32string::npos);
    }
    EXPECT_FALSE(state_.cursor_shown);
    // Enlarged, the screen shows.
    state_.resize({25, 80});
    show(text_frame());
    EXPECT_EQ(state_.line(4).substr(0, 14), U"Program TRAJEK");
}

TEST_F(Terminal, KeysAsTheTerminalSendsThem) {
    // Typed ahead while the terminal was asked about graphics, then split over reads; End and
    // Home leave nothing behind; the Esc alone is known after its pause.
    TerminalBackend& backend = open(GraphicsMode::Braille, "x1");
    state_.input = {Received{"\r\x1b[4"}, Received{"~2\x1bOH\x1b"}, Received{}};
    const Frame frame = text_frame();
    std::u32string got;
    for (Input input = backend.wait_input(frame); std::holds_alternative<Key>(input);
         input = backend.wait_input(frame)) {
        const Key key = std::get<Key>(input);
        got += key.code == KeyCode::Char    ? static_cast<char32_t>(key.ch)
               : key.code == KeyCode::Enter ? U'\n'
               : key.code == KeyCode::Esc   ? U'E'
                                            : U'?';
    }
    EXPECT_EQ(got, U"x1\n2E");
}

struct EndCase {
    const char* name;
    std::deque<Received> input;
    End expected;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class Ends : public Terminal, public testing::WithParamInterface<EndCase> {};

// Ctrl+C and a terminal that went away end the input at once, ahead of keys typed before them: a
// wait for a key returns the end after the read that brought it (no spinning on a terminal that is
// gone), a drawing and an idle wait end at their next look, and the end stays.
TEST_P(Ends, EndTheWaitTheDrawingAndTheIdle) {
    const EndCase& c = GetParam();
    TerminalBackend& backend = open(GraphicsMode::Braille);
    state_.input = c.input;
    EXPECT_EQ(backend.wait_input(text_frame()), Input(c.expected));
    EXPECT_LE(state_.reads, 2);
    draw_a_while(orbit_frame());
    EXPECT_EQ(backend.refresh(orbit_frame()), c.expected);
    EXPECT_EQ(
        backend.idle_until(orbit_frame(), std::chrono::steady_clock::now() + std::chrono::hours(1)),
        c.expected);
    backend.finish(text_frame());
    EXPECT_TRUE(state_.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Input, Ends,
    testing::Values(EndCase{"CtrlC", {Received{"12\x03"}}, End{EndReason::Break}},
                    EndCase{"Closed", {Received{"12", false, true}}, End{EndReason::InputClosed}},
                    EndCase{"ClosedAfterAnswer",
                            {Received{"1", false, false}, Received{{}, false, true}},
                            End{EndReason::InputClosed}}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(Terminal, InputClosedEndsADrawing) {
    TerminalBackend& backend = open(GraphicsMode::Braille);
    state_.input = {Received{{}, false, true}};
    draw_a_while(orbit_frame());
    EXPECT_EQ(backend.refresh(orbit_frame()), (End{EndReason::InputClosed}));
}

TEST_F(Terminal, IdleKeepsTheKeysTypedMeanwhile) {
    TerminalBackend& backend = open(GraphicsMode::Braille);
    state_.input = {Received{"7"}, Received{}, Received{}};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(backend.idle_until(orbit_frame(), start + milliseconds(30)), std::nullopt);
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(30));
    EXPECT_EQ(backend.wait_input(text_frame()), Input(Key{KeyCode::Char, '7'}));
}

// A paste: keys typed ahead are taken without a screen shown for each, and a Ctrl+C sent after
// them is read at the check points the dialogue passes between keys, and cuts them off.
TEST_F(Terminal, ABreakAfterAPasteIsSeenWithoutTakingEveryKeyBeforeIt) {
    TerminalBackend& backend = open(GraphicsMode::Braille, "12");
    const Frame frame = text_frame();
    EXPECT_EQ(backend.wait_input(frame), Input(Key{KeyCode::Char, '1'}));
    EXPECT_EQ(backend.wait_input(frame), Input(Key{KeyCode::Char, '2'}));
    EXPECT_EQ(state_.presents, 0);
    constexpr int kPasted = 100000;
    state_.input = {Received{std::string(kPasted, '7')}};
    EXPECT_EQ(backend.wait_input(frame), Input(Key{KeyCode::Char, '7'}));
    EXPECT_EQ(state_.presents, 1);
    state_.input = {Received{"\x03"}};
    int taken = 1;
    std::optional<End> end;
    while (taken < kPasted && !(end = backend.refresh(frame))) {
        const Input input = backend.wait_input(frame);
        if (const End* ended = std::get_if<End>(&input)) {
            end = *ended;
            break;
        }
        ASSERT_EQ(input, Input(Key{KeyCode::Char, '7'}));
        ++taken;
    }
    EXPECT_EQ(end, End{EndReason::Break});
    EXPECT_LE(taken, 512);
    EXPECT_LE(state_.presents, 3);
}

TEST_F(Terminal, SignalEndsWithItsNumber) {
    guard::save_modes();
    guard::arm("");
    TerminalBackend& backend = open(GraphicsMode::Braille);
    state_.input = {Received{"1"}, Received{}};
    std::raise(SIGUSR1);
    const Input got = backend.wait_input(text_frame());
    guard::disarm();
    EXPECT_EQ(got, Input(End{EndReason::Signal, SIGUSR1}));
}

class Screenshot : public Terminal {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::path(testing::TempDir()) /
                  testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        setenv("XDG_PICTURES_DIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_PICTURES_DIR");
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

// Ctrl+F5 saves the screen shown, as the headless snapshot writes it, and says where on the line
// below the screen; the key goes no further, and a drawing goes on.
TEST_F(Screenshot, CtrlF5SavesTheScreenShown) {
    TerminalBackend& backend = open(GraphicsMode::Braille);
    const Frame frame = orbit_frame();
    state_.input = {Received{"\x1b[15;5~1"}};
    EXPECT_EQ(backend.wait_input(frame), Input(Key{KeyCode::Char, '1'}));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "trajek")) {
        files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1U);
    EXPECT_TRUE(files[0].filename().string().starts_with("trajek-"));
    output::write_png(frame, (folder_ / "headless.png").string());
    EXPECT_EQ(output_test::slurp(files[0].string()),
              output_test::slurp((folder_ / "headless.png").string()));
    EXPECT_EQ(state_.line(39).substr(0, 6), U"saved ");
    // Another in the same second gets a name of its own.
    state_.input = {Received{"\x1b[15;5~2"}};
    EXPECT_EQ(backend.wait_input(frame), Input(Key{KeyCode::Char, '2'}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "trajek"),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(Screenshot, AFailureIsShownAndTheProgramGoesOn) {
    setenv("XDG_PICTURES_DIR", "/proc/no-such-folder", 1);
    TerminalBackend& backend = open(GraphicsMode::Braille);
    state_.input = {Received{"\x1b[15;5~1"}};
    EXPECT_EQ(backend.wait_input(text_frame()), Input(Key{KeyCode::Char, '1'}));
    EXPECT_EQ(state_.line(39).substr(0, 14), U"cannot create ");
}

}  // namespace
}  // namespace backends::terminal
