#pragma once
// The dialogue tests' fixture: the real screen on a headless backend that types a key script, and
// the text grid or pixels read back where the keys ran out.

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/headless/headless_backend.hpp"
#include "dialogue/main_sequence.hpp"
#include "dialogue/run_settings.hpp"
#include "records/drawing_progress.hpp"
#include "screen/frame.hpp"
#include "screen/program_end.hpp"
#include "screen/screen.hpp"
#include "screen/screen_fixture.hpp"

namespace dialogue_test {

// How a run of keys through a piece of the dialogue ended, and the screen it left.
struct DialogueRun : screen_test::ScreenLeft {
    bool completed = false;          // the piece returned (for the main sequence: the answer N)
    std::optional<screen::End> end;  // how the input ended, when it did
};

// Runs piece(screen) on the real screen over a headless backend that types keys, until the piece
// returns or the input ends (the keys used up, or the script's Ctrl+Break).
template <typename Piece>
DialogueRun run_keys(std::string_view keys, Piece&& piece) {
    backends::headless::HeadlessBackend backend(backends::headless::parse_key_script(keys));
    screen::Screen screen(backend);
    DialogueRun run;
    try {
        std::forward<Piece>(piece)(screen);
        run.completed = true;
    } catch (const screen::InputEnded& ended) {
        run.end = ended.end;
    }
    run.keep(screen.frame());
    return run;
}

// Runs the main sequence from program start until the keys are used up (or the answer N).
inline DialogueRun run_dialogue(std::string_view keys, const dialogue::RunSettings& settings = {}) {
    return run_keys(keys, [&settings](screen::Screen& screen) {
        dialogue::run_main_sequence(screen, settings);
    });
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

// text padded with spaces, or cut, to end just before column col (counted from 1).
inline std::string pad(std::string text, int col) {
    text.resize(static_cast<std::size_t>(col - 1), ' ');
    return text;
}

// The lines of a text grid, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The keys that get past the title and choose case SEL with tolerance 1E-8.
inline std::string choose(int SEL) {
    std::string keys = "x";
    keys += std::to_string(SEL);
    keys += "\\n1D-8\\n";
    return keys;
}

// A finished drawing of case 1 with the forbidden region, as the page's progress record holds it
// at the picture's wait.
inline records::DrawingProgress finished_case_one() {
    records::DrawingProgress progress;
    dialogue::RunSettings settings;
    settings.views.zvc = true;
    settings.progress = &progress;
    run_dialogue(choose(1), settings);
    progress.at_picture = true;
    return progress;
}

}  // namespace dialogue_test
