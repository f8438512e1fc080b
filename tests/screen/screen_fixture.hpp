#pragma once
// A screen on the real headless backend, with a key script, and a way to read one text row back.

#include <sstream>
#include <string>
#include <string_view>

#include "screen/headless_backend.hpp"
#include "screen/screen.hpp"

namespace screen_test {

struct ScreenFixture {
    explicit ScreenFixture(std::string_view keys = "")
        : backend(screen::parse_key_script(keys)), screen(backend) {}

    // Text row n (from 1), trailing blanks trimmed.
    [[nodiscard]] std::string row(int n) const {
        std::istringstream lines(screen::text_dump(screen.frame()));
        std::string line;
        for (int i = 0; i < n; ++i) {
            std::getline(lines, line);
        }
        return line;
    }

    // The colour index of pixel (x, y), counted from 0 at the top left.
    [[nodiscard]] int pixel(int x, int y) const {
        return screen.frame().pixels[static_cast<std::size_t>(y * screen::kWidth_px + x)];
    }

    screen::HeadlessBackend backend;
    screen::Screen screen;
};

}  // namespace screen_test
