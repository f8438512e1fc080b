// The text grid: printing with wrap, the item rule and scrolling, drawn cell by cell into the
// frame's pixels with the 8 x 16 font (each character paints its whole cell, background black).

#include <algorithm>
#include <cstring>

#include "screen/font.hpp"
#include "screen/number_format.hpp"
#include "screen/screen.hpp"

namespace screen {

void Screen::cls() {
    check();
    clear();
}

void Screen::locate(int row, int col) {
    check();
    row_ = std::clamp(row, 1, frame_.rows());
    col_ = std::clamp(col, 1, kColumns);
}

void Screen::tab(int col) {
    check();
    col = std::clamp(col, 1, kColumns);
    if (col_ > col) {
        line_break();
    }
    while (col_ < col) {
        put_char(' ');
    }
}

void Screen::print(std::string_view text) {
    check();
    emit(text);
}

void Screen::print_number(double value) {
    check();
    emit(format_number(value));
}

void Screen::newline() {
    check();
    line_break();
}

void Screen::emit(std::string_view item) {
    // An item that would not fit the rest of the line but fits an empty one starts a new line.
    const auto length = static_cast<int>(item.size());
    if (length > 0 && length <= kColumns && col_ + length - 1 > kColumns) {
        line_break();
    }
    for (const char ch : item) {
        put_char(ch);
    }
}

void Screen::put_char(char ch) {
    if (col_ > kColumns) {
        line_break();
    }
    paint_cell(row_, col_, ch);
    ++col_;
}

void Screen::line_break() {
    col_ = 1;
    if (row_ < frame_.rows()) {
        ++row_;
    } else {
        scroll();
    }
}

void Screen::scroll() {
    auto& cells = frame_.cells;
    const int last_row = frame_.rows() - 1;
    std::copy(cells.begin() + kColumns, cells.begin() + frame_.rows() * kColumns, cells.begin());
    std::fill_n(cells.begin() + last_row * kColumns, kColumns, ' ');

    auto& pixels = frame_.pixels;
    const int row_px = kCellHeight_px * kWidth_px;
    std::copy(pixels.begin() + row_px, pixels.begin() + frame_.rows() * row_px, pixels.begin());
    std::fill_n(pixels.begin() + last_row * row_px, row_px, 0);
    ++scrolls_;
}

void Screen::paint_cell(int row, int col, char ch) {
    frame_.cells[(row - 1) * kColumns + (col - 1)] = ch;
    const Glyph& bits = glyph(ch);
    const std::uint8_t colour = text_colour();
    auto* px =
        frame_.pixels.data() + (row - 1) * kCellHeight_px * kWidth_px + (col - 1) * kCellWidth_px;
    for (int y = 0; y < kCellHeight_px; ++y, px += kWidth_px) {
        const unsigned line = bits[y];
        for (int x = 0; x < kCellWidth_px; ++x) {
            px[x] = (line & (0x80U >> x)) != 0 ? colour : 0;
        }
    }
}

}  // namespace screen
