// Reading a frame back: the text grid as lines, and the pixels as the backends show them.

#include "screen/frame.hpp"

#include <algorithm>

namespace screen {

std::string text_dump(const Frame& frame) {
    std::string out;
    for (int row = 0; row < frame.rows(); ++row) {
        const auto begin = frame.cells.begin() + row * kColumns;
        std::string line(begin, begin + kColumns);
        std::replace(line.begin(), line.end(), '\0', ' ');
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}

void compose(const Frame& frame, Pixels& out) {
    out = frame.pixels;
    if (!frame.cursor) {
        return;
    }
    const int row = frame.cursor->row;
    const int col = frame.cursor->col;
    if (row < 1 || row > frame.rows() || col < 1 || col > kColumns) {
        return;
    }
    // An underline in the cell's last two pixel rows, like the PC text-mode cursor.
    const int x0 = (col - 1) * kCellWidth_px;
    for (int y = row * kCellHeight_px - 2; y < row * kCellHeight_px; ++y) {
        std::fill_n(out.begin() + y * kWidth_px + x0, kCellWidth_px, kTextColour);
    }
}

}  // namespace screen
