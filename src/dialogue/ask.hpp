#pragma once
// The one way the dialogue asks for a line: show the prompt, read a line, and either take a value
// from it or refuse it, telling the backend what the prompt takes, and ask again. Screens differ
// only in how the prompt is shown again: the main sequence draws its whole screen anew, the case
// set-up prints the prompt further down after a few empty rows.

#include <string>
#include <string_view>

#include "screen/fields.hpp"
#include "screen/screen.hpp"

namespace dialogue {

// Calls show(again) (again false the first time, true after each refusal) and reads a line, until
// accept(fields) yields a value (an optional), which it returns.
template <class Show, class Accept>
auto ask(screen::Screen& screen, std::string_view takes, Show show, Accept accept) {
    for (bool again = false;; again = true) {
        show(again);
        const std::string line = screen.read_line();
        screen::Fields fields(line);
        if (auto value = accept(fields)) {
            return *value;
        }
        screen.refused(line, takes);
    }
}

}  // namespace dialogue
