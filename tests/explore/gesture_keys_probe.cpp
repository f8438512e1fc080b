// Prints the keys that a gesture on the finished picture of a key script types, from the
// explorer's own code, for the end-to-end tests of the window to draw headless and compare:
//   gesture_keys_probe KEYS zoom COL ROW NOTCHES | pan COLS ROWS | drop COL ROW TIP_COL TIP_ROW
// Exit status 1, and nothing printed, where the gesture types nothing.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dialogue/dialogue_fixture.hpp"
#include "dialogue/run_settings.hpp"
#include "explore/gesture_keys.hpp"
#include "records/drawing_progress.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: gesture_keys_probe KEYS zoom|pan|drop NUMBERS...\n", stderr);
        return 2;
    }
    records::DrawingProgress progress;
    dialogue::RunSettings settings;
    settings.progress = &progress;
    dialogue_test::run_dialogue(argv[1], settings);
    progress.at_picture = true;  // the run ended at the picture's wait, as the window waits there
    const auto arg = [&](int i) { return i < argc ? std::atof(argv[i]) : 0.0; };
    const std::string_view gesture = argv[2];
    explore::Explorer explorer(progress);
    std::string keys;
    bool typed = false;
    if (gesture == "zoom") {
        typed = explorer.zoom(arg(3), arg(4), std::pow(explore::kWheelStep, arg(5)), keys);
    } else if (gesture == "pan") {
        typed = explorer.pan(arg(3), arg(4), keys);
    } else if (gesture == "drop") {
        typed = explorer.drop(static_cast<int>(arg(3)), static_cast<int>(arg(4)),
                              static_cast<int>(arg(5)), static_cast<int>(arg(6)), keys);
    }
    if (!typed) {
        return 1;
    }
    std::puts(keys.c_str());
    return 0;
}
