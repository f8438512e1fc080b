// The line editor across the edge of a row: erasing back to a line that ends exactly in column 80
// must leave the screen as typing that line directly would, so the next output goes to the row
// after it and not one row lower. Found by fuzz_line_editor.

#include <gtest/gtest.h>

#include <string>

#include "screen/frame.hpp"
#include "screen/screen_fixture.hpp"

namespace {

struct Typed {
    std::string line;
    std::string grid;  // text grid after the line and a "#" printed straight after it
};

// Types the script at "? " on a cleared screen, then prints "#".
Typed type_line(const std::string& script) {
    screen_test::ScreenFixture f{script};
    Typed typed;
    typed.line = f.screen.read_line();
    f.screen.print("#");
    typed.grid = screen::text_dump(f.screen.frame());
    return typed;
}

// The grid that typing `line` directly gives: "? " and the line in rows of 80, then "#".
std::string direct_grid(const std::string& line) {
    const std::string echo = "? " + line;
    std::string grid;
    std::size_t rows = 0;
    for (std::size_t at = 0; at < echo.size(); at += screen::kColumns) {
        std::string row = echo.substr(at, screen::kColumns);
        row.erase(row.find_last_not_of(' ') + 1);  // the dump trims trailing blanks
        grid += row + "\n";
        ++rows;
    }
    grid += "#\n";
    for (++rows; rows < static_cast<std::size_t>(screen::kTextRows); ++rows) {
        grid += "\n";
    }
    return grid;
}

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

struct Row {
    const char* name;
    std::string script;
    std::size_t length;  // of the line read
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class EraseAcrossRows : public testing::TestWithParam<Row> {};

TEST_P(EraseAcrossRows, LeavesTheScreenAsTypingTheLineDirectly) {
    const Row& row = GetParam();
    const Typed typed = type_line(row.script);
    ASSERT_EQ(typed.line.size(), row.length);
    EXPECT_EQ(typed.grid, direct_grid(typed.line));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EraseAcrossRows,
    testing::Values(
        // "? " and 78 characters fill row 1 exactly.
        Row{"FullRowTyped", std::string(78, 'c') + "\\n", 78},
        Row{"FullRowAfterBackspace", std::string(79, 'd') + "\\b\\n", 78},
        Row{"FullRowAfterLeft", std::string(79, 'd') + "\\l\\n", 78},
        Row{"FullRowAfterTwoErased", std::string(80, 'd') + "\\b\\b\\n", 78},
        Row{"TwoFullRowsAfterBackspace", std::string(159, 'x') + "\\b\\n", 158},
        Row{"EscAfterWrap", std::string(100, 'e') + "\\e\\n", 0},
        Row{"EscAfterWrapThenRetyped", std::string(100, 'e') + "\\e" + std::string(78, 'f') + "\\n",
            78},
        // At most 255 characters: four rows, the last holding 17.
        Row{"LongestLine", std::string(300, 'g') + "\\n", 255},
        Row{"LongestLineErasedToFullRows", std::string(300, 'g') + repeat("\\b", 97) + "\\n", 158}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
