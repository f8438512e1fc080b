// Fuzz target: the number-field reader on any line.
// Checks that it never yields NaN, that it always comes to the end of the line, and that a line
// holding one plainly written number (sign, digits, point, exponent) reads as the correctly
// rounded double of that number, E and D exponents alike.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "screen/fields.hpp"

namespace {

// One field in the shape every reader agrees on: no blanks, no comma, digits on both sides of
// the exponent letter.
bool plain_number(const std::string& line) {
    static const std::regex shape{R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([EeDd][+-]?[0-9]+)?)"};
    return std::regex_match(line, shape);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);

    screen::Fields fields{line};
    // A line of n characters holds at most n fields; every read after those gives 0.
    for (std::size_t i = 0; i <= size + 1; ++i) {
        const double value = fields.number();
        if (std::isnan(value)) {
            std::abort();
        }
        if (i > size && value != 0.0) {
            std::abort();
        }
    }

    if (size < 64 && plain_number(line)) {
        std::string c_form = line;
        for (char& ch : c_form) {
            if (ch == 'D' || ch == 'd') {
                ch = 'E';
            }
        }
        const double expected = std::strtod(c_form.c_str(), nullptr);
        const double got = screen::Fields{line}.number();
        if (got != expected) {
            std::abort();
        }
    }
    return 0;
}
