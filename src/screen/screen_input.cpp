// The keyboard: waiting for a key or for a deadline, and the line editor behind read_line.

#include "screen/screen.hpp"

#include <algorithm>
#include <variant>

namespace screen {
namespace {

constexpr std::size_t kMaxLine = 255;

}  // namespace

Key Screen::wait_key() {
    check();
    const Input input = backend_.wait_input(frame_);
    if (const End* end = std::get_if<End>(&input)) {
        throw InputEnded{*end};
    }
    return std::get<Key>(input);
}

void Screen::idle_until(Clock::time_point deadline) {
    check();
    if (const std::optional<End> end = backend_.idle_until(frame_, deadline)) {
        throw InputEnded{*end};
    }
}

std::string Screen::read_line() {
    print("? ");
    std::string line;
    echoes_.clear();
    for (;;) {
        // The cursor stands where the next character goes; after the last column it waits there.
        frame_.cursor = CellPos{row_, std::min(col_, kColumns)};
        const Key key = wait_key();
        switch (key.code) {
            case KeyCode::Char:
                if (line.size() < kMaxLine) {
                    CellPos before{row_, col_};
                    const long scrolls_before = scrolls_;
                    put_char(key.ch);
                    before.row -= static_cast<int>(scrolls_ - scrolls_before);
                    echoes_.push_back({before, {row_, col_ - 1}, scrolls_});
                    line += key.ch;
                }
                break;
            case KeyCode::Backspace:
            case KeyCode::Left:
                erase_last(line);
                break;
            case KeyCode::Esc:
                while (!line.empty()) {
                    erase_last(line);
                }
                break;
            case KeyCode::Enter:
                frame_.cursor.reset();
                line_break();
                backend_.line_read(line);
                return line;
        }
    }
}

void Screen::refused(std::string_view line, std::string_view takes) {
    backend_.line_refused(line, takes);
}

void Screen::erase_last(std::string& line) {
    if (line.empty()) {
        return;
    }
    const Echo echo = echoes_.back();
    echoes_.pop_back();
    line.pop_back();
    // A line of 255 characters spans at most four rows, so scrolling never takes its start off
    // the screen.
    const int shift = static_cast<int>(scrolls_ - echo.scrolls);
    paint_cell(echo.cell.row - shift, echo.cell.col, ' ');
    row_ = echo.before.row - shift;
    col_ = echo.before.col;
}

}  // namespace screen
