/*
 * Looks a mode's name up in a fixed table, comparing it whole and case-sensitively: "kitty" gives
 * GraphicsMode::Kitty, while "Kitty", "sixel" or an empty name gives nullopt.
 */
#include "backends/terminal/graphics_mode.hpp"

#include <array>
#include <utility>

namespace backends::terminal {

std::optional<GraphicsMode> parse_graphics_mode(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, GraphicsMode>, 5> kNames{{
        {"braille", GraphicsMode::Braille},
        {"blocks", GraphicsMode::Blocks},
        {"ascii", GraphicsMode::Ascii},
        {"sixels", GraphicsMode::Sixels},
        {"kitty", GraphicsMode::Kitty},
    }};
    for (const auto& [text, mode] : kNames) {
        if (text == name) {
            return mode;
        }
    }
    return std::nullopt;
}

}  // namespace backends::terminal
