// Every way a terminal sends the keys the program uses, and the sequences it sends for keys the
// program has no use for, which must vanish whole.

#include "backends/terminal/key_decode.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace backends::terminal {

using screen::End;
using screen::EndReason;
using screen::Key;
using screen::KeyCode;

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<TerminalInput> expected;
    bool pause_after = false;  // the bytes stop coming for a moment at the end
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<TerminalInput> decode(const std::string& bytes, bool pause_after) {
    KeyDecoder decoder;
    std::vector<TerminalInput> got;
    for (const char byte : bytes) {
        if (const std::optional<TerminalInput> input =
                decoder.feed(static_cast<unsigned char>(byte))) {
            got.push_back(*input);
        }
    }
    if (pause_after) {
        if (const std::optional<TerminalInput> input = decoder.expire()) {
            got.push_back(*input);
        }
    }
    return got;
}

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, Maps) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decode(c.bytes, c.pause_after), c.expected);
}

const Key kEnter{KeyCode::Enter};
const Key kBackspace{KeyCode::Backspace};
const Key kLeft{KeyCode::Left};
const Key kEsc{KeyCode::Esc};
const End kBreak{EndReason::Break};
Key ch(char c) {
    return Key{KeyCode::Char, c};
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Decode,
    testing::Values(
        // Printable ASCII, both ends of the range.
        DecodeCase{"Blank", " ", {ch(' ')}}, DecodeCase{"Digits", "12", {ch('1'), ch('2')}},
        DecodeCase{"Tilde", "~", {ch('~')}},
        // Enter as carriage return (raw, no translation), line feed and the keypad's.
        DecodeCase{"Return", "\r", {kEnter}}, DecodeCase{"LineFeed", "\n", {kEnter}},
        DecodeCase{"KeypadEnter", "\x1bOM", {kEnter}},
        // Backspace as ^H and as DEL (^?).
        DecodeCase{"CtrlH", "\x08", {kBackspace}}, DecodeCase{"Del", "\x7f", {kBackspace}},
        // Left in normal and in application cursor mode.
        DecodeCase{"LeftCsi", "\x1b[D", {kLeft}}, DecodeCase{"LeftSs3", "\x1bOD", {kLeft}},
        // Ctrl+C is the break, also in the middle of a sequence.
        DecodeCase{"CtrlC", "\x03", {kBreak}},
        DecodeCase{"CtrlCInSequence",
                   "\x1b[1\x03"
                   "5",
                   {kBreak, ch('5')}},
        // Ctrl+F5 as xterm-like terminals and rxvt send it.
        DecodeCase{"CtrlF5", "\x1b[15;5~", {ScreenshotKey{}}},
        DecodeCase{"CtrlF5Rxvt", "\x1b[15^", {ScreenshotKey{}}},
        // Ctrl+S pauses: between keys, it is neither of them.
        DecodeCase{"CtrlS",
                   "1\x13"
                   "2",
                   {ch('1'), PauseKey{}, ch('2')}},
        // A lone Esc is known once nothing follows it for a moment.
        DecodeCase{"EscAlone", "\x1b", {kEsc}, true}, DecodeCase{"EscNotYet", "\x1b", {}},
        DecodeCase{"EscThenDigit", "1\x1b", {ch('1'), kEsc}, true}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// Keys the program has no use for vanish whole: nothing of them reaches the line editor, and the
// key typed after them is itself.
INSTANTIATE_TEST_SUITE_P(
    Swallowed, Decode,
    testing::Values(
        DecodeCase{"HomeScreen",
                   "\x1b[1~"
                   "5",
                   {ch('5')}},
        DecodeCase{"EndScreen",
                   "\x1b[4~"
                   "5",
                   {ch('5')}},
        DecodeCase{"HomeXterm",
                   "\x1b[H"
                   "5",
                   {ch('5')}},
        DecodeCase{"EndXterm",
                   "\x1bOF"
                   "5",
                   {ch('5')}},
        DecodeCase{"Delete",
                   "\x1b[3~"
                   "5",
                   {ch('5')}},
        DecodeCase{"Right", "\x1b[C", {}}, DecodeCase{"Up", "\x1b[A", {}},
        DecodeCase{"DownSs3", "\x1bOB", {}}, DecodeCase{"PageUp", "\x1b[5~", {}},
        DecodeCase{"PageDown", "\x1b[6~", {}}, DecodeCase{"F1", "\x1bOP", {}},
        DecodeCase{"F5", "\x1b[15~", {}}, DecodeCase{"F12", "\x1b[24~", {}},
        DecodeCase{"CtrlLeft", "\x1b[1;5D", {}}, DecodeCase{"ShiftF5", "\x1b[15;2~", {}},
        DecodeCase{"AltX",
                   "\x1bx"
                   "5",
                   {ch('5')}},
        DecodeCase{"AltBackspace", "\x1b\x7f", {}}, DecodeCase{"AltEnter", "\x1b\r", {}, true},
        // Late answers to the graphics query, and a terminal's string.
        DecodeCase{"DeviceAttributes",
                   "\x1b[?62;4;22c"
                   "5",
                   {ch('5')}},
        DecodeCase{"KittyAnswer",
                   "\x1b_Gi=31;OK\x1b\\"
                   "5",
                   {ch('5')}},
        DecodeCase{"TitleWithBell",
                   "\x1b]0;x\x07"
                   "5",
                   {ch('5')}},
        // A sequence cut short by a pause is dropped, not split.
        DecodeCase{"CutShort", "\x1b[1", {}, true},
        // Bytes the font has no glyph for, and other control bytes.
        DecodeCase{"Tab", "\t", {}}, DecodeCase{"CtrlZ", "\x1a", {}},
        DecodeCase{"Nul", std::string(1, '\0'), {}}, DecodeCase{"Utf8", "\xc3\xa9", {}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Decoder, PendingOnlyWithinASequence) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.pending());
    decoder.feed(0x1b);
    EXPECT_TRUE(decoder.pending());
    decoder.feed('[');
    decoder.feed('4');
    EXPECT_TRUE(decoder.pending());
    decoder.feed('~');
    EXPECT_FALSE(decoder.pending());
}

}  // namespace
}  // namespace backends::terminal
