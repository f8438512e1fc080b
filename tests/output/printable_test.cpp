// User text as messages quote it: one line, nothing a terminal would act on.

#include "output/printable.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Printable, ControlBytesAndBytesBeyondAsciiBecomeEscapes) {
    struct Row {
        std::string text;
        const char* shown;
    };
    const Row rows[] = {
        {"plain name.png", "plain name.png"},
        {"", ""},
        {"back\\slash 'quoted' ~", "back\\slash 'quoted' ~"},  // printable ASCII as it is
        {"--\x1b[2J", "--\\e[2J"},
        {"a\nb", "a\\nb"},
        {"a\r\tb", "a\\r\\tb"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\a\b\x7f", "\\x07\\x08\\x7f"},
        {"\x9bJ", "\\x9bJ"},  // the one-byte CSI
        {"caf\xc3\xa9", "caf\\xc3\\xa9"},
        {"\xff", "\\xff"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(output::printable(row.text), row.shown) << row.shown;
    }
}

}  // namespace
