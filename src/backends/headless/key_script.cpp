#include "backends/headless/key_script.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace backends::headless {

namespace {

// Bytes from 0x80 up fail either way: as negative values where char is signed, at the upper bound
// where it is not.
bool printable_ascii(char ch) {
    return ch >= ' ' && ch < '\x7F';
}

// "\n \e \b \l \c \\".
std::string escape_list() {
    std::string list;
    for (const KeyEscape& escape : kKeyEscapes) {
        list += (list.empty() ? "\\" : " \\") + std::string(1, escape.letter);
    }
    return list;
}

// Why a byte that is no key is refused, and the escape for the key it stands for where it is the
// byte a terminal sends for one.
std::invalid_argument foreign_byte(char ch) {
    // Without the cast a negative char would widen to an int such as 0xFFFFFFE9 instead of 0xE9.
    const auto byte = static_cast<unsigned char>(ch);
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "0x%02X", byte);
    const std::string named =
        (byte < 0x80 ? "raw control byte " : "byte ") + std::string(hex.data());
    for (const KeyEscape& escape : kKeyEscapes) {
        if (escape.raw.find(ch) != std::string_view::npos) {
            return std::invalid_argument(named + "; use \\" + escape.letter + " for " +
                                         std::string(escape.key));
        }
    }
    return std::invalid_argument(
        named + " is no key; keys are printable ASCII characters or the escapes " + escape_list());
}

}  // namespace

std::deque<ScriptEntry> parse_key_script(std::string_view text) {
    if (const auto foreign = std::find_if_not(text.begin(), text.end(), printable_ascii);
        foreign != text.end()) {
        throw foreign_byte(*foreign);
    }
    std::deque<ScriptEntry> keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            keys.emplace_back(Key{KeyCode::Char, text[i]});
            continue;
        }
        // Steps onto the letter, so the loop's own increment then passes it; the bounds test must
        // precede reading text[i].
        if (++i == text.size()) {
            throw std::invalid_argument("key script ends in a lone backslash");
        }
        const auto escape = std::find_if(
            kKeyEscapes.begin(), kKeyEscapes.end(),
            [letter = text[i]](const KeyEscape& known) { return known.letter == letter; });
        if (escape == kKeyEscapes.end()) {
            throw std::invalid_argument(std::string("unknown key escape \\") + text[i]);
        }
        keys.push_back(escape->entry);
    }
    return keys;
}

}  // namespace backends::headless
