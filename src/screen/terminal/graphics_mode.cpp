/*
 * Settles how pixels are shown, either from a mode's name or from what libchafa's terminal
 * database says about the environment. Detection starts from a symbol mode and replaces it only
 * when the terminal has a suitable image sequence.
 */
#include "screen/terminal/graphics_mode.hpp"

#include <chafa.h>

#include <array>
#include <utility>

namespace screen::terminal {

std::optional<GraphicsMode> parse_graphics_mode(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, GraphicsMode>, 5> kNames{{
        {"braille", GraphicsMode::Braille},
        {"blocks", GraphicsMode::Blocks},
        {"ascii", GraphicsMode::Ascii},
        {"sixels", GraphicsMode::Sixels},
        {"kitty", GraphicsMode::Kitty},
    }};
    // The comparison is exact, so "Kitty" or an empty name gives nothing.
    for (const auto& [text, mode] : kNames) {
        if (text == name) {
            return mode;
        }
    }
    return std::nullopt;
}

GraphicsMode detect_graphics_mode(bool utf8) {
    gchar** environment = g_get_environ();
    // This reference belongs to the function and is released below, after the last query; the
    // default database is shared and is not released.
    ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
    g_strfreev(environment);
    // Kitty first: a kitty terminal shows it better and faster than sixels.
    GraphicsMode mode = utf8 ? GraphicsMode::Braille : GraphicsMode::Ascii;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
        mode = GraphicsMode::Kitty;
    } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
        mode = GraphicsMode::Sixels;
    }
    chafa_term_info_unref(info);
    return mode;
}

}  // namespace screen::terminal
