#pragma once
// The emulated display as the backends receive it: 16-colour indexed pixels, 640 wide, 400 high in
// text mode (80 x 25 cells of 8 x 16) and 480 high in graphics (80 x 30 cells).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace screen {

inline constexpr int kCellWidth_px = 8;
inline constexpr int kCellHeight_px = 16;
inline constexpr int kColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kGraphicsRows = 30;
inline constexpr int kWidth_px = kColumns * kCellWidth_px;
inline constexpr int kTextHeight_px = kTextRows * kCellHeight_px;
inline constexpr int kGraphicsHeight_px = kGraphicsRows * kCellHeight_px;

inline constexpr std::uint8_t kTextColour = 7;       // light grey, text mode
inline constexpr std::uint8_t kGraphicsColour = 15;  // white, graphics text, points and circles

struct Rgb {
    std::uint8_t r, g, b;
};
// The 16 colours of the standard VGA palette, by colour index.
// clang-format off
inline constexpr std::array<Rgb, 16> kPalette{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

// Colour indices 0..15 of the whole 640 x 480 surface, row-major.
using Pixels = std::array<std::uint8_t, kWidth_px * kGraphicsHeight_px>;

// Cell position, counted from 1.
struct CellPos {
    int row = 1;
    int col = 1;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

enum class DisplayMode { Text, Graphics };

struct Frame {
    DisplayMode mode = DisplayMode::Text;
    [[nodiscard]] bool graphics() const { return mode == DisplayMode::Graphics; }
    // The text rows and the pixel rows shown in this mode.
    [[nodiscard]] int rows() const { return graphics() ? kGraphicsRows : kTextRows; }
    [[nodiscard]] int height_px() const { return graphics() ? kGraphicsHeight_px : kTextHeight_px; }

    // The characters of the text grid, row-major, kColumns per row, blank where nothing stands.
    // In graphics mode, points drawn later may cover them in the pixels.
    std::array<char, kColumns * kGraphicsRows> cells{};
    // Only the first height_px() rows are shown.
    Pixels pixels{};
    // Where the text cursor shows, while a line is typed; compose() draws it in.
    std::optional<CellPos> cursor;
};

// The text grid, one line per row, trailing blanks trimmed.
std::string text_dump(const Frame& frame);

// Copies the frame's pixels with the text cursor drawn in, as every backend shows them.
void compose(const Frame& frame, Pixels& out);

}  // namespace screen
