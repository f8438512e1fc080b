#pragma once
// How the orbit screen's pixels reach the terminal: as real pixels (sixel or kitty graphics) where
// the terminal is known to show them, otherwise as symbols, braille where the terminal takes
// UTF-8. TRAJEK_TERMINAL_GRAPHICS names a mode to force one, for terminals that are not detected
// and for repeatable tests.

#include <optional>
#include <string_view>

namespace screen::terminal {

enum class GraphicsMode { Braille, Blocks, Ascii, Sixels, Kitty };

inline constexpr const char* kGraphicsModeVariable = "TRAJEK_TERMINAL_GRAPHICS";

// "braille", "blocks", "ascii", "sixels" or "kitty"; anything else is nothing.
std::optional<GraphicsMode> parse_graphics_mode(std::string_view name);

[[nodiscard]] constexpr bool is_symbol_mode(GraphicsMode mode) {
    return mode != GraphicsMode::Sixels && mode != GraphicsMode::Kitty;
}

// The mode for this process's terminal, from its environment: real pixels where libchafa's
// terminal database knows them, braille when the character set is UTF-8, ASCII otherwise.
GraphicsMode detect_graphics_mode(bool utf8);

}  // namespace screen::terminal
