// Case 4 reads its values over three screens. A refused entry is never answered with a message on
// the screen (the backend alone is told, with what the prompt takes): the same prompt is printed
// again further down the same screen, after the empty rows that separate refusals on that screen
// (one on the initial-conditions screen, two on the others), and the screen scrolls once the text
// reaches the bottom. Refused are a mass ratio of 0 or less, a
// final time whose magnitude does not exceed that of the initial time, a step size of 0, upper-
// right corners that would give the world window no width or no height, and at every prompt a
// number beyond the range of a double.

#include "dialogue/case_setup.hpp"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "dialogue/ask.hpp"
#include "dialogue/builtin_setup.hpp"
#include "dialogue/fresh_screen.hpp"
#include "screen/fields.hpp"

namespace dialogue {

namespace {

using screen::Screen;

constexpr int kConditionsGap = 1;  // empty rows before a repeated prompt, by screen
constexpr int kWindowGap = 2;
constexpr int kTimesGap = 2;

void empty_rows(Screen& screen, int count) {
    for (int i = 0; i < count; ++i) {
        screen.newline();
    }
}

void print_lines(Screen& screen, std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) {
        screen.print(line);
        screen.newline();
    }
}

// What a prompt is, and what it takes (Screen::refused).
struct Prompt {
    std::initializer_list<std::string_view> lines;
    std::string_view takes;
};

// Prints the prompt and reads one line until accept(fields) yields a value; a refused line is
// followed by `gap` empty rows and the prompt again.
template <class Accept>
auto ask_below(Screen& screen, const Prompt& prompt, int gap, Accept accept) {
    const auto show = [&](bool again) {
        if (again) {
            empty_rows(screen, gap);
        }
        print_lines(screen, prompt.lines);
    };
    return ask(screen, prompt.takes, show, accept);
}

// One number that passes `test`; a number beyond the range of a double never does.
template <class Test>
double ask_number(Screen& screen, const Prompt& prompt, int gap, Test test) {
    return ask_below(screen, prompt, gap, [&](screen::Fields& fields) -> std::optional<double> {
        const double value = fields.number();
        if (std::isfinite(value) && test(value)) {
            return value;
        }
        return std::nullopt;
    });
}

double ask_any_number(Screen& screen, std::initializer_list<std::string_view> lines, int gap) {
    return ask_number(screen, {lines, "a number of at most 1.7E308 in size, such as 0.5 or -1E-3"},
                      gap, [](double) { return true; });
}

// Two numbers on one line, the second 0 when missing, both finite and passing `test`.
template <class Test>
std::pair<double, double> ask_corner(Screen& screen, const Prompt& prompt, Test test) {
    using Corner = std::pair<double, double>;
    return ask_below(screen, prompt, kWindowGap,
                     [&](screen::Fields& fields) -> std::optional<Corner> {
                         const double x = fields.number();
                         const double y = fields.number();
                         if (std::isfinite(x) && std::isfinite(y) && test(x, y)) {
                             return Corner{x, y};
                         }
                         return std::nullopt;
                     });
}

void read_initial_conditions(Screen& screen, records::CaseParams& params) {
    fresh_screen(screen);
    params.Y[1] = ask_any_number(screen, {"Please input the x component of the radius vector"},
                                 kConditionsGap);
    empty_rows(screen, 1);
    params.Y[3] = ask_any_number(screen, {"Please input the y component of the radius vector"},
                                 kConditionsGap);
    empty_rows(screen, 2);
    params.Y[2] = ask_any_number(screen, {"Please input the x component of the velocity vector"},
                                 kConditionsGap);
    empty_rows(screen, 1);
    params.Y[4] = ask_any_number(screen, {"Please input the y component of the velocity vector"},
                                 kConditionsGap);
    empty_rows(screen, 2);
    model::MU = ask_number(screen,
                           {{"Please input the value for the Earth-Moon mass ratio"},
                            "a number above 0, such as .012277471"},
                           kConditionsGap, [](double MU) { return MU > 0.0; });
}

void read_window(Screen& screen, records::CaseParams& params) {
    fresh_screen(screen);
    // The window holds its corners as floats: a lower-left corner beyond their range would leave
    // no upper-right corner that makes a window, so it is asked for again at once.
    const auto fits_float = [](double XLL, double YLL) {
        return std::isfinite(static_cast<float>(XLL)) && std::isfinite(static_cast<float>(YLL));
    };
    std::tie(params.XLL, params.YLL) =
        ask_corner(screen,
                   {{"Please input the X and Y coordinates of the lower",
                     "left hand corner of the graphics screen"},
                    "two numbers X,Y of at most 3.4E38 in size, such as -1.5,-1.2"},
                   fits_float);
    empty_rows(screen, 2);
    // Corners that give the window no width or no height, as the floats it holds, are asked for
    // again rather than ending the program with the case typed so far lost.
    const auto has_area = [&](double XUR, double YUR) {
        return Screen::window_accepts(static_cast<float>(params.XLL),
                                      static_cast<float>(params.YLL), static_cast<float>(XUR),
                                      static_cast<float>(YUR));
    };
    std::tie(params.XUR, params.YUR) =
        ask_corner(screen,
                   {{"Please input the X and Y coordinates of the upper",
                     "right hand corner of the graphics screen"},
                    "two numbers X,Y other than those of the lower left corner, such as 1.5,1.2"},
                   has_area);
}

void read_times(Screen& screen, records::CaseParams& params) {
    params.TI = ask_any_number(screen, {"Please input the initial time"}, kTimesGap);
    empty_rows(screen, 2);
    params.TF = ask_number(
        screen, {{"Please input the final time"}, "a number larger in size than the initial time"},
        kTimesGap, [&](double TF) { return std::fabs(TF) > std::fabs(params.TI); });
    empty_rows(screen, 2);
    params.H =
        ask_number(screen,
                   {{"Please input the integration step size", "(a value of .01 is recommended)"},
                    "a number other than 0, such as .01"},
                   kTimesGap, [](double H) { return H != 0.0; });
}

}  // namespace

void setup_case(Screen& screen, std::int16_t SEL, records::CaseParams& params) {
    if (SEL == 4) {
        read_initial_conditions(screen, params);
        read_window(screen, params);
    } else {
        set_builtin_case(SEL, params);
    }
    fresh_screen(screen);
    if (SEL == 4) {
        read_times(screen, params);
    }
}

}  // namespace dialogue
