// Fuzz target: the line editor, Screen::read_line, fed arbitrary key streams.
//
// The first byte picks the mode: bit 0 graphics (30 rows) or text (25 rows); bit 1 "echo check":
// each line is typed on a cleared screen, and afterwards the grid must show exactly "? " and the
// line, with everything erased gone and the next output on the row after it. Without bit 1 the
// next two bytes place the prompt anywhere and the lines follow one another, scrolling the screen.
// The remaining bytes are keys (fuzz_keys.hpp). Every returned line must be what a plain model of
// the editing keys gives: characters appended up to 255, Backspace and Left drop the last one,
// Esc drops them all.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "dialogue/budget_backend.hpp"
#include "fuzz_keys.hpp"
#include "screen/frame.hpp"
#include "screen/program_end.hpp"
#include "screen/screen.hpp"

namespace {

constexpr std::size_t kMaxLine = 255;

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// The lines the keys should give, up to the last Enter before the keys run out or a break.
std::vector<std::string> expected_lines(const std::deque<backends::headless::ScriptEntry>& keys) {
    std::vector<std::string> lines;
    std::string line;
    for (const auto& entry : keys) {
        const auto* key = std::get_if<screen::Key>(&entry);
        if (key == nullptr) {
            break;
        }
        switch (key->code) {
            case screen::KeyCode::Char:
                if (line.size() < kMaxLine) {
                    line.push_back(key->ch);
                }
                break;
            case screen::KeyCode::Backspace:
            case screen::KeyCode::Left:
                if (!line.empty()) {
                    line.pop_back();
                }
                break;
            case screen::KeyCode::Esc:
                line.clear();
                break;
            case screen::KeyCode::Enter:
                lines.push_back(line);
                line.clear();
                break;
        }
    }
    return lines;
}

bool blank(char cell) {
    return cell == ' ' || cell == '\0';
}

// On a screen cleared before the prompt: "? " and the line from row 1, column 1, nothing else,
// and the next output at the start of the row after the last one the echo used.
void check_echo(screen::Screen& scr, const std::string& line) {
    const std::string echo = "? " + line;
    const screen::Frame& frame = scr.frame();
    const std::size_t cells = static_cast<std::size_t>(frame.rows()) * screen::kColumns;
    for (std::size_t i = 0; i < cells; ++i) {
        if (i < echo.size()) {
            check(frame.cells[i] == echo[i]);
        } else {
            check(blank(frame.cells[i]));
        }
    }
    scr.print("#");
    const std::size_t next_row = (echo.size() - 1) / screen::kColumns + 1;
    check(frame.cells[next_row * screen::kColumns] == '#');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const bool graphics = (data[0] & 1) != 0;
    const bool echo_check = (data[0] & 2) != 0;
    const int rows = graphics ? screen::kGraphicsRows : screen::kTextRows;
    const int start_row = 1 + data[1] % rows;
    const int start_col = 1 + data[2] % screen::kColumns;

    const auto keys = fuzz::keys_from_bytes(data + 3, size - 3);
    const std::vector<std::string> expected = expected_lines(keys);

    dialogue_test::BudgetBackend backend{keys, INT64_MAX};
    screen::Screen scr{backend};
    std::size_t got = 0;
    try {
        // Inside the try: a Ctrl+Break as the first key ends the run at the first check point.
        if (graphics) {
            scr.enter_graphics();
        }
        if (!echo_check) {
            scr.locate(start_row, start_col);
        }
        for (;;) {
            if (echo_check) {
                scr.cls();
            }
            const std::string line = scr.read_line();
            check(got < expected.size());
            check(line == expected[got]);
            check(!scr.frame().cursor.has_value());
            check(scr.frame().rows() == rows);
            // Counted before the echo check, whose print is a check point where a Ctrl+Break
            // right after the Enter ends the run.
            ++got;
            if (echo_check) {
                check_echo(scr, line);
            }
        }
    } catch (const screen::InputEnded&) {
    }
    check(got == expected.size());
    return 0;
}
