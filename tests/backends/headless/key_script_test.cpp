// The key script: its escapes, and the bytes it refuses.

#include "backends/headless/key_script.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

using backends::headless::ScriptEntry;
using screen::Key;
using screen::KeyCode;

// The tests hold parse_key_script to its rules from both sides: what a script turns into, and what
// makes it throw std::invalid_argument. A script becomes a deque of entries in typing order, each
// a key or an end. Fixed examples come first, then a sweep over all byte values, and last a walk
// through kKeyEscapes, which also covers entries added to that table later.
TEST(KeyScript, Escapes) {
    const std::deque<ScriptEntry> expected{
        Key{KeyCode::Char, '1'},  Key{KeyCode::Enter},     Key{KeyCode::Esc},
        Key{KeyCode::Backspace},  Key{KeyCode::Left},      screen::End{},
        Key{KeyCode::Char, '\\'}, Key{KeyCode::Char, 'n'}, Key{KeyCode::Char, ' '},
    };
    // C++ halves the backslashes first. The parser then takes them in pairs from the left, so the
    // last two give one backslash and the n after them is a plain letter, not Enter.
    EXPECT_EQ(backends::headless::parse_key_script("1\\n\\e\\b\\l\\c\\\\n "), expected);
    EXPECT_TRUE(backends::headless::parse_key_script("").empty());
}

TEST(KeyScript, UnknownEscapesAreRefused) {
    EXPECT_THROW(backends::headless::parse_key_script("\\x"), std::invalid_argument);
    EXPECT_THROW(backends::headless::parse_key_script("\\N"), std::invalid_argument);
    // A backslash at the very end has no letter to go with it, and the valid abc before it does
    // not save the script.
    EXPECT_THROW(backends::headless::parse_key_script("abc\\"), std::invalid_argument);
}

// Every byte: printable ASCII types itself, every other byte is refused, alone or after a
// backslash, and the message names it.
TEST(KeyScript, OnlyPrintableAsciiTypesItself) {
    // The counter is an int because a char could not reach 256; the range check below uses it too,
    // since bytes from 0x80 up are negative where char is signed.
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        if (byte == '\\') {
            continue;  // the start of an escape
        }
        if (value >= 0x20 && value < 0x7F) {
            const std::deque<ScriptEntry> typed{Key{KeyCode::Char, byte}};
            EXPECT_EQ(backends::headless::parse_key_script(std::string(1, byte)), typed);
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(value));
        for (const std::string& script : {std::string(1, byte), "ab\\" + std::string(1, byte)}) {
            try {
                backends::headless::parse_key_script(script);
                // Reached only if nothing was thrown. The try block is there to get at the message
                // as well as the type.
                ADD_FAILURE() << "accepted " << hex;
            } catch (const std::invalid_argument& error) {
                EXPECT_NE(std::string(error.what()).find(std::string("byte ") + hex),
                          std::string::npos)
                    << error.what();
            }
        }
    }
}

// The table the help and the messages are made from is the one the parser reads.
TEST(KeyScript, EachEscapeTypesItsKeyAndItsRawBytesAreRefusedNamingIt) {
    for (const backends::headless::KeyEscape& escape : backends::headless::kKeyEscapes) {
        const std::deque<ScriptEntry> typed{escape.entry};
        // The braces make a string of two characters; parentheses would mean a count and a fill
        // character.
        EXPECT_EQ(backends::headless::parse_key_script(std::string{'\\', escape.letter}), typed)
            << escape.letter;
        for (const char raw : escape.raw) {
            try {
                backends::headless::parse_key_script(std::string(1, raw));
                ADD_FAILURE() << "accepted the raw byte of " << escape.key;
            } catch (const std::invalid_argument& error) {
                EXPECT_TRUE(std::string(error.what())
                                .ends_with(std::string("; use \\") + escape.letter + " for " +
                                           std::string(escape.key)))
                    << error.what();
            }
        }
    }
}

}  // namespace
