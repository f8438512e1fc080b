// Prints the key script of a session on the finished pictures: the keys given, then the keys
// that each gesture types in turn on the picture the keys before it leave, from the explorer's
// own code, for the end-to-end tests of the window to draw headless and compare:
//   gesture_keys_probe KEYS GESTURE...
// each GESTURE one of zoom:COL,ROW,NOTCHES (the point in pixel centres), pan:COLS,ROWS,
// drop:COL,ROW,TIP_COL,TIP_ROW or whole. Exit status 1, and nothing printed, where a gesture
// types nothing.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "dialogue/dialogue_fixture.hpp"
#include "dialogue/run_settings.hpp"
#include "explore/gesture_keys.hpp"
#include "records/drawing_progress.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: gesture_keys_probe KEYS GESTURE...\n", stderr);
        return 2;
    }
    records::DrawingProgress progress;
    explore::Explorer explorer(progress);
    std::string script = argv[1];
    for (int i = 2; i < argc; ++i) {
        // The run ends at the last picture's wait, where the window's gesture was made.
        progress = {};
        dialogue::RunSettings settings;
        settings.progress = &progress;
        dialogue_test::run_dialogue(script, settings);
        progress.at_picture = true;
        const std::string_view gesture = argv[i];
        double v[4] = {};
        std::string keys;
        bool typed = false;
        if (std::sscanf(argv[i], "zoom:%lf,%lf,%lf", &v[0], &v[1], &v[2]) == 3) {
            typed = explorer.zoom(v[0], v[1], std::pow(explore::kWheelStep, v[2]), keys);
        } else if (std::sscanf(argv[i], "pan:%lf,%lf", &v[0], &v[1]) == 2) {
            typed = explorer.pan(v[0], v[1], keys);
        } else if (std::sscanf(argv[i], "drop:%lf,%lf,%lf,%lf", &v[0], &v[1], &v[2], &v[3]) == 4) {
            typed = explorer.drop(static_cast<int>(v[0]), static_cast<int>(v[1]),
                                  static_cast<int>(v[2]), static_cast<int>(v[3]), keys);
        } else if (gesture == "whole") {
            typed = explorer.whole(keys);
        } else {
            std::fprintf(stderr, "gesture_keys_probe: no gesture %s\n", argv[i]);
            return 2;
        }
        if (!typed) {
            std::fprintf(stderr, "gesture_keys_probe: %s types nothing\n", argv[i]);
            return 1;
        }
        script += keys;
    }
    std::puts(script.c_str());
    return 0;
}
