// Every way a terminal sends the keys the program uses, and what is left out.

#include "screen/terminal/key_decode.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "screen/terminal/curses_include.hpp"

namespace screen::terminal {
namespace {

struct DecodeCase {
    const char* name;
    int code;
    TerminalInput expected;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, Maps) {
    EXPECT_EQ(decode_key(GetParam().code), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Decode,
    testing::Values(
        // Printable ASCII, both ends of the range.
        DecodeCase{"Blank", ' ', Key{KeyCode::Char, ' '}},
        DecodeCase{"Digit", '1', Key{KeyCode::Char, '1'}},
        DecodeCase{"Lower", 'y', Key{KeyCode::Char, 'y'}},
        DecodeCase{"Tilde", '~', Key{KeyCode::Char, '~'}},
        // Enter as carriage return (raw, no translation), line feed and the keypad's.
        DecodeCase{"Return", '\r', Key{KeyCode::Enter}},
        DecodeCase{"LineFeed", '\n', Key{KeyCode::Enter}},
        DecodeCase{"KeypadEnter", KEY_ENTER, Key{KeyCode::Enter}},
        // Backspace as ^H, as DEL (^?) and as ncurses decodes it.
        DecodeCase{"CtrlH", 0x08, Key{KeyCode::Backspace}},
        DecodeCase{"Del", 0x7F, Key{KeyCode::Backspace}},
        DecodeCase{"KeyBackspace", KEY_BACKSPACE, Key{KeyCode::Backspace}},
        DecodeCase{"Left", KEY_LEFT, Key{KeyCode::Left}},
        DecodeCase{"Esc", 0x1B, Key{KeyCode::Esc}},
        // Ctrl+C is the break; a resize is not a key.
        DecodeCase{"CtrlC", 0x03, End{EndReason::Break}},
        DecodeCase{"Resize", KEY_RESIZE, ResizeKey{}},
        // Keys and bytes the program has no use for.
        DecodeCase{"Tab", '\t', IgnoredKey{}}, DecodeCase{"CtrlZ", 0x1A, IgnoredKey{}},
        DecodeCase{"Nul", 0, IgnoredKey{}}, DecodeCase{"Utf8Lead", 0xC3, IgnoredKey{}},
        DecodeCase{"Right", KEY_RIGHT, IgnoredKey{}}, DecodeCase{"F1", KEY_F(1), IgnoredKey{}},
        DecodeCase{"Delete", KEY_DC, IgnoredKey{}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screen::terminal
