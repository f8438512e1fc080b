#pragma once
// How the orbit screen's pixels reach the terminal: as real pixels (sixel or kitty graphics) where
// the terminal says it shows them (graphics_query.hpp), otherwise as symbols, braille where the
// terminal takes UTF-8. TRAJEK_TERMINAL_GRAPHICS names a mode to force one, for terminals that
// answer wrongly and for repeatable tests.

#include <optional>
#include <string_view>

namespace backends::terminal {

enum class GraphicsMode { Braille, Blocks, Ascii, Sixels, Kitty };

inline constexpr const char* kGraphicsModeVariable = "TRAJEK_TERMINAL_GRAPHICS";

// "braille", "blocks", "ascii", "sixels" or "kitty"; anything else is nothing.
std::optional<GraphicsMode> parse_graphics_mode(std::string_view name);

[[nodiscard]] constexpr bool is_symbol_mode(GraphicsMode mode) {
    return mode != GraphicsMode::Sixels && mode != GraphicsMode::Kitty;
}

// Braille and block symbols are characters beyond ASCII: they reach the terminal only in UTF-8.
[[nodiscard]] constexpr bool needs_utf8(GraphicsMode mode) {
    return mode == GraphicsMode::Braille || mode == GraphicsMode::Blocks;
}

}  // namespace backends::terminal
