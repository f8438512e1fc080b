#include "backends/terminal/layout.hpp"

#include <algorithm>

namespace backends::terminal {

std::vector<std::string> wrap(std::string_view text, int columns, int lines) {
    std::vector<std::string> out;
    if (columns <= 0) {
        return out;
    }
    const auto width = static_cast<std::size_t>(columns);
    while (!text.empty() && static_cast<int>(out.size()) < lines) {
        std::size_t length = std::min(text.size(), width);
        if (length < text.size()) {
            // Break at the last blank that keeps the line within the width, if there is one.
            const std::size_t blank = text.substr(0, width + 1).rfind(' ');
            if (blank != std::string_view::npos && blank > 0) {
                length = blank;
            }
        }
        out.emplace_back(text.substr(0, length));
        text.remove_prefix(length);
        while (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
    }
    return out;
}

}  // namespace backends::terminal
