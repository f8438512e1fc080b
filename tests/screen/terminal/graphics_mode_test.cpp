// The names that force a way of drawing the orbit, and the choice made without one.

#include "screen/terminal/graphics_mode.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace screen::terminal {
namespace {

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

// Detection reads the environment; each case sets the variables it depends on.
class Detect : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"KITTY_WINDOW_ID", "VTE_VERSION", "TERM_PROGRAM", "WT_SESSION"}) {
            unsetenv(name);
        }
    }
};

TEST_F(Detect, PlainTerminalGetsSymbols) {
    setenv("TERM", "xterm-256color", 1);
    EXPECT_EQ(detect_graphics_mode(true), GraphicsMode::Braille);
    EXPECT_EQ(detect_graphics_mode(false), GraphicsMode::Ascii);
}

TEST_F(Detect, KnownImageTerminalsGetPixels) {
    setenv("TERM", "xterm-kitty", 1);
    EXPECT_EQ(detect_graphics_mode(true), GraphicsMode::Kitty);
    setenv("TERM", "foot", 1);
    EXPECT_EQ(detect_graphics_mode(true), GraphicsMode::Sixels);
}

}  // namespace
}  // namespace screen::terminal
