// Fuzz target: the text-answer reader and upper-casing on any line.
// Checks what holds for every line: an answer never holds a comma, never starts with a blank and
// is a piece of the line, the answers come in line order, and upper-casing changes a-z only.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "screen/fields.hpp"

namespace {

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

void check_upper_case(const std::string& text) {
    const std::string upper = screen::upper_case(text);
    check(upper.size() == text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char expected = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        check(upper[i] == expected);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    check_upper_case(line);

    screen::Fields fields{line};
    std::size_t search_from = 0;
    for (std::size_t i = 0; i <= size + 1; ++i) {
        const std::string answer = fields.text();
        check(answer.size() <= size);
        check(answer.find(',') == std::string::npos);
        check(answer.empty() || answer.front() != ' ');
        if (!answer.empty()) {
            const std::size_t at = line.find(answer, search_from);
            check(at != std::string::npos);
            search_from = at + answer.size();
        }
        if (i > size) {
            check(answer.empty());
        }
    }
    return 0;
}
