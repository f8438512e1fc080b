// The terminal's answers to the graphics query, found among the keys typed meanwhile.

#include "backends/terminal/graphics_query.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "fake_terminal.hpp"

namespace backends::terminal {
namespace {

struct ReplyCase {
    const char* name;
    std::string bytes;
    bool answered;
    bool sixels;
    bool kitty;
    std::string other;
    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

class Replies : public testing::TestWithParam<ReplyCase> {};

TEST_P(Replies, Parse) {
    const ReplyCase& c = GetParam();
    const GraphicsReplies got = parse_graphics_replies(c.bytes);
    EXPECT_EQ(got.answered, c.answered);
    EXPECT_EQ(got.sixels, c.sixels);
    EXPECT_EQ(got.kitty, c.kitty);
    EXPECT_EQ(got.other, c.other);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Replies,
    testing::Values(
        // xterm -ti vt340, and the xterm default, as measured.
        ReplyCase{"Vt340", "\x1b[?63;1;2;4;6;9;15;16;22;28c", true, true, false, ""},
        ReplyCase{"XtermVt420", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", true, false, false, ""},
        // kitty answers the image query, then the attributes.
        ReplyCase{"Kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, false, true, ""},
        // A kitty that cannot take the query's image says why.
        ReplyCase{"KittyRefuses", "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;c", true, false, false, ""},
        ReplyCase{"Tmux", "\x1b[?1;2c", true, false, false, ""},
        ReplyCase{"LinuxConsole", "\x1b[?6c", true, false, false, ""},
        // Attribute 4 only as a whole number.
        ReplyCase{"FortyTwo", "\x1b[?62;42;14c", true, false, false, ""},
        ReplyCase{"Silent", "", false, false, false, ""}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// Keys typed before and between the answers are kept, in order, and nothing of the answers.
INSTANTIATE_TEST_SUITE_P(
    TypedAhead, Replies,
    testing::Values(ReplyCase{"Before", "x1\r\x1b[?62;4c", true, true, false, "x1\r"},
                    ReplyCase{"Between",
                              "\x1b_Gi=31;OK\x1b\\"
                              "a\x1b"
                              "b\x1b[?62c"
                              "c",
                              true, false, true,
                              "a\x1b"
                              "bc"},
                    ReplyCase{"EscBefore", "\x1b\x1b[?62;4c", true, true, false, "\x1b"},
                    // An answer still coming is no answer yet; its bytes stay as they came.
                    ReplyCase{"Unfinished", "x\x1b[?62;4", false, false, false, "x\x1b[?62;4"}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(ChooseMode, KittyThenSixelsThenSymbols) {
    GraphicsReplies replies;
    EXPECT_EQ(choose_graphics_mode(replies, true), GraphicsMode::Braille);
    EXPECT_EQ(choose_graphics_mode(replies, false), GraphicsMode::Ascii);
    replies.sixels = true;
    EXPECT_EQ(choose_graphics_mode(replies, true), GraphicsMode::Sixels);
    replies.kitty = true;
    EXPECT_EQ(choose_graphics_mode(replies, false), GraphicsMode::Kitty);
}

TEST(AskGraphics, SendsTheQueryAndReadsUntilTheAttributes) {
    FakeTerminal::State state;
    state.input = {Received{"x\x1b[?62;"}, Received{"4c"}, Received{"1"}};
    FakeTerminal terminal(state);
    const GraphicsReplies got = ask_graphics(terminal, std::chrono::milliseconds(100));
    ASSERT_EQ(state.writes.size(), 1U);
    EXPECT_EQ(state.writes[0].bytes, kGraphicsQuery);
    EXPECT_TRUE(got.sixels);
    EXPECT_EQ(got.other, "x");
    // The key after the answer is left for the backend to read.
    EXPECT_EQ(state.input.size(), 1U);
}

TEST(AskGraphics, NoAnswerIsNo) {
    FakeTerminal::State state;  // the input closes at once: nothing will come
    FakeTerminal terminal(state);
    const GraphicsReplies got = ask_graphics(terminal, std::chrono::milliseconds(100));
    EXPECT_FALSE(got.answered);
    EXPECT_EQ(choose_graphics_mode(got, true), GraphicsMode::Braille);
}

}  // namespace
}  // namespace backends::terminal
