// The names that force a way of drawing the orbit.

#include "backends/terminal/graphics_mode.hpp"

#include <gtest/gtest.h>

namespace backends::terminal {
namespace {

// A name must match exactly to give a mode: the empty string, the capital in "Braille" and the
// shortened "sixel" all yield std::nullopt, so neither case nor a missing last letter is forgiven.
TEST(GraphicsModeName, Parses) {
    EXPECT_EQ(parse_graphics_mode("braille"), GraphicsMode::Braille);
    EXPECT_EQ(parse_graphics_mode("blocks"), GraphicsMode::Blocks);
    EXPECT_EQ(parse_graphics_mode("ascii"), GraphicsMode::Ascii);
    EXPECT_EQ(parse_graphics_mode("sixels"), GraphicsMode::Sixels);
    EXPECT_EQ(parse_graphics_mode("kitty"), GraphicsMode::Kitty);
    EXPECT_EQ(parse_graphics_mode(""), std::nullopt);
    EXPECT_EQ(parse_graphics_mode("Braille"), std::nullopt);
    EXPECT_EQ(parse_graphics_mode("sixel"), std::nullopt);
}

}  // namespace
}  // namespace backends::terminal
