#pragma once
// The dialogue tests' fixture: the real screen on a headless backend that types a key script, and
// the text grid or pixels read back where the keys ran out.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogue/main_sequence.hpp"
#include "dialogue/run_settings.hpp"
#include "screen/frame.hpp"
#include "screen/headless_backend.hpp"
#include "screen/program_end.hpp"
#include "screen/screen.hpp"

namespace dialogue_test {

struct DialogueRun {
    bool answered_no = false;  // the main sequence returned: the answer N
    std::unique_ptr<screen::Frame> frame;
    std::string text;

    [[nodiscard]] int pixel(int col, int row) const {
        return frame->pixels[static_cast<std::size_t>(row * screen::kWidth_px + col)];
    }
};

// Runs the main sequence from program start until the keys are used up (or the answer N).
inline DialogueRun run_dialogue(std::string_view keys, const dialogue::RunSettings& settings = {}) {
    screen::HeadlessBackend backend(screen::parse_key_script(keys));
    auto screen = std::make_unique<screen::Screen>(backend);
    DialogueRun run;
    try {
        dialogue::run_main_sequence(*screen, settings);
        run.answered_no = true;
    } catch (const screen::KeysExhausted&) {
    }
    run.frame = std::make_unique<screen::Frame>(screen->frame());
    run.text = screen::text_dump(*run.frame);
    return run;
}

// A text grid as text_dump shows it: the given rows (counted from 1), all others empty.
inline std::string grid(const std::vector<std::pair<int, std::string>>& rows, int height = 25) {
    std::vector<std::string> lines(static_cast<std::size_t>(height));
    for (const auto& [row, text] : rows) {
        lines.at(static_cast<std::size_t>(row - 1)) = text;
    }
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

// text starting at column col (counted from 1).
inline std::string at(int col, std::string_view text) {
    return std::string(static_cast<std::size_t>(col - 1), ' ') + std::string(text);
}

// The keys that get past the title and choose case SEL with tolerance 1E-8.
inline std::string choose(int SEL) {
    std::string keys = "x";
    keys += std::to_string(SEL);
    keys += "\\n1D-8\\n";
    return keys;
}

}  // namespace dialogue_test
