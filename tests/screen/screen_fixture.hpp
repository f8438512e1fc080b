#pragma once
// A screen on the real headless backend, with a key script, a way to read one text row back, the
// end of the input that a call met, and the screen a run left, as every runner of key scripts
// hands it back.

#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "backends/headless/headless_backend.hpp"
#include "screen/input.hpp"
#include "screen/program_end.hpp"
#include "screen/screen.hpp"

namespace screen {

inline void PrintTo(const End& end, std::ostream* os) {
    constexpr const char* kNames[] = {"Break", "InputClosed", "KeysUsedUp", "Signal"};
    *os << kNames[static_cast<int>(end.reason)];
    if (end.reason == EndReason::Signal) {
        *os << ' ' << end.signal;
    }
}

}  // namespace screen

namespace screen_test {

inline constexpr screen::End kBreak{screen::EndReason::Break};
inline constexpr screen::End kKeysUsedUp{screen::EndReason::KeysUsedUp};

// The screen a run left: its last frame and its text grid.
struct ScreenLeft {
    std::shared_ptr<const screen::Frame> frame;
    std::string text;

    void keep(const screen::Frame& last) {
        frame = std::make_shared<const screen::Frame>(last);
        text = screen::text_dump(*frame);
    }

    // The colour index of pixel (x, y), counted from 0 at the top left.
    [[nodiscard]] int pixel(int x, int y) const {
        return frame->pixels[static_cast<std::size_t>(y * screen::kWidth_px + x)];
    }
};

// The end of the input that call() met, or nothing if it returned.
template <typename Call>
std::optional<screen::End> end_of(Call&& call) {
    try {
        std::forward<Call>(call)();
    } catch (const screen::InputEnded& ended) {
        return ended.end;
    }
    return std::nullopt;
}

struct ScreenFixture {
    explicit ScreenFixture(std::string_view keys = "")
        : backend(backends::headless::parse_key_script(keys)), screen(backend) {}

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

    backends::headless::HeadlessBackend backend;
    screen::Screen screen;
};

}  // namespace screen_test
