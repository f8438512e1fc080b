#pragma once
// The calls between the web backend and its page's script (site/page.js). Keys and the break
// arrive in the page's own queue while the program has yielded to the browser; the program takes
// them from there when it next looks.

#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/key.hpp"

namespace backends::web {

using screen::Key;
using screen::KeyCode;

// Puts 640 x 480 RGBA pixels on the canvas.
void page_present(const std::uint8_t* rgba);

// Gives the browser its turn: input, painting, timers. Returns once it has had it.
void page_yield();

inline constexpr int kNoTimeout = -1;

// Blocks, without spending time, until a key or a break is waiting in the page, or until
// timeout_ms have passed (kNoTimeout: no limit, a wait for a key; line_prompt: for a typed line,
// which the page offers a keyboard for, rather than for any key).
void page_wait_input(int timeout_ms, bool line_prompt);

// The page's number of a key: code * 256 + character. The page's script takes the codes from
// KeyCode and this file at build time (cmake/web/key_codes.js), so they are written only here.
constexpr int page_code(Key key) {
    return static_cast<int>(key.code) * 256 + static_cast<unsigned char>(key.ch);
}

// A Ctrl+Break typed ahead by a key script: the input ends once the keys before it are read.
inline constexpr int kScriptBreakCode = 5 * 256;
static_assert(static_cast<int>(KeyCode::Esc) * 256 < kScriptBreakCode, "the break is no key");

// The key a page code numbers; none for a number that is no key, kScriptBreakCode among them.
constexpr std::optional<Key> page_key(int code) {
    if (code < 0 || code / 256 > static_cast<int>(KeyCode::Esc)) {
        return std::nullopt;
    }
    return Key{static_cast<KeyCode>(code / 256), static_cast<char>(code % 256)};
}

// The next typed key as code * 256 + character (KeyCode values), kScriptBreakCode, or -1 when
// none is waiting.
int page_take_key();

// True once Ctrl+Break or the Break button was pressed.
bool page_break_requested();

// Says beside the screen that the dialogue did not take the line typed, and what the prompt
// takes; page_line_read() clears it, as each line read is a new entry.
void page_line_refused(std::string_view line, std::string_view takes);
void page_line_read();

}  // namespace backends::web
