// Every screen here starts on a cleared screen with the cursor at row 5, column 1. An entry that is
// refused is never answered with a message: the whole screen is cleared and drawn again, so only
// one prompt is ever visible (the backend alone is told, with what the prompt takes). Texts in a
// column other than 1 are reached by tabulating.

#include "dialogue/main_sequence.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/ask.hpp"
#include "dialogue/case_setup.hpp"
#include "dialogue/dialogue_state.hpp"
#include "dialogue/fresh_screen.hpp"
#include "dialogue/orbit_display.hpp"
#include "screen/fields.hpp"

namespace dialogue {

namespace {

using screen::Screen;

// One printed row, starting at col, ended with a line end.
void row(Screen& screen, int col, std::string_view text) {
    if (col > 1) {
        screen.tab(col);
    }
    screen.print(text);
    screen.newline();
}

void title_screen(Screen& screen) {
    fresh_screen(screen);
    row(screen, 33, "Program TRAJEK");
    screen.newline();
    row(screen, 20, "< Graphics display of three-body motion >");
    PAUSE(screen);
}

std::int16_t menu_screen(Screen& screen) {
    const auto show = [&](bool) {
        fresh_screen(screen);
        row(screen, 35, "Main Menu");
        screen.newline();
        screen.newline();
        row(screen, 20, "< 1 > periodic orbit about L1");
        screen.newline();
        row(screen, 20, "< 2 > periodic orbit about L2");
        screen.newline();
        row(screen, 20, "< 3 > periodic orbit about L3");
        screen.newline();
        row(screen, 20, "< 4 > user input of initial conditions");
        screen.newline();
        screen.newline();
        row(screen, 1, "Selection ( 1, 2, 3 or 4 )");
    };
    return ask(screen, "1, 2, 3 or 4", show,
               [](screen::Fields& fields) { return menu_selection(fields.number()); });
}

double tolerance_screen(Screen& screen) {
    const auto show = [&](bool) {
        fresh_screen(screen);
        row(screen, 1, "Please input the convergence tolerance");
        row(screen, 1, "(a value of 1D-8 is recommended)");
    };
    return ask(screen, "a number above 0, such as 1D-8", show,
               [](screen::Fields& fields) { return tolerance(fields.number()); });
}

// True for another selection (Y), false to end (N).
bool closing_question(Screen& screen) {
    const auto show = [&](bool) {
        fresh_screen(screen);
        row(screen, 1, "Another selection ( y = yes, n = no )");
    };
    return ask(screen, "Y or N", show, [](screen::Fields& fields) -> std::optional<bool> {
        const std::string answer = screen::upper_case(fields.text());
        if (answer == "Y") {
            return true;
        }
        if (answer == "N") {
            return false;
        }
        return std::nullopt;
    });
}

}  // namespace

void PAUSE(Screen& screen) {
    screen.locate(25, 1);
    screen.tab(25);
    // No line end: row 25 is the last row and must not scroll.
    screen.print("< press any key to continue >");
    screen.wait_key();
}

std::optional<std::int16_t> menu_selection(double number) {
    // nearbyint rounds in the current mode, to nearest with ties to even.
    const double rounded = std::nearbyint(number);
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
          rounded <= std::numeric_limits<std::int16_t>::max())) {
        return std::nullopt;
    }
    const auto SEL = static_cast<std::int16_t>(rounded);
    if (SEL < 1 || SEL > 4) {
        return std::nullopt;
    }
    return SEL;
}

std::optional<double> tolerance(double number) {
    if (std::isfinite(number) && number > 0.0) {
        return number;
    }
    return std::nullopt;
}

void run_main_sequence(Screen& screen, const RunSettings& settings) {
    DialogueState state;
    run_main_sequence(screen, settings, state);
}

void run_main_sequence(Screen& screen, const RunSettings& settings, DialogueState& state) {
    state.NEQ = 4;
    do {
        title_screen(screen);
        state.SEL = menu_screen(screen);
        state.TOL = tolerance_screen(screen);
        setup_case(screen, state.SEL, state.params);
        display_orbit(screen, state, settings);
    } while (closing_question(screen));
}

}  // namespace dialogue
