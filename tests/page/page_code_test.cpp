// The page's numbers of keys, which its script and the program exchange: every key and back, and
// the numbers that are no key.

#include <gtest/gtest.h>

#include <optional>

#include "backends/web/page_bridge.hpp"

namespace {

using backends::web::page_code;
using backends::web::page_key;
using screen::Key;
using screen::KeyCode;

TEST(PageCode, EveryKeyComesBackAsItself) {
    for (const KeyCode code : {KeyCode::Enter, KeyCode::Backspace, KeyCode::Left, KeyCode::Esc}) {
        const Key key{code, 0};
        EXPECT_EQ(page_key(page_code(key)), key);
    }
    for (int ch = 0x20; ch <= 0x7e; ++ch) {
        const Key key{KeyCode::Char, static_cast<char>(ch)};
        EXPECT_EQ(page_code(key), ch) << "a character is sent as itself";
        EXPECT_EQ(page_key(ch), key);
    }
    EXPECT_EQ(page_code({KeyCode::Enter, 0}), 256);
    EXPECT_EQ(page_code({KeyCode::Esc, 0}), 1024);
}

TEST(PageCode, TheBreakAndNumbersOutsideTheKeysAreNoKey) {
    for (const int code : {backends::web::kScriptBreakCode, -1, -256, 5 * 256 + 1, 1 << 20}) {
        EXPECT_EQ(page_key(code), std::nullopt) << code;
    }
}

}  // namespace
