// The screen's frame and modes, the check point every operation passes, and the fault report.
// The text, input and graphics operations live in screen_text.cpp, screen_input.cpp and
// screen_graphics.cpp.

#include "screen/screen.hpp"

#include <algorithm>

namespace screen {

Screen::Screen(Backend& backend) : backend_(backend) {
    set_mode(false);
}

const Frame& Screen::frame() const {
    return frame_;
}

void Screen::check() {
    if (const std::optional<End> end = backend_.refresh(frame_)) {
        throw InputEnded{*end};
    }
}

void Screen::set_mode(bool graphics) {
    frame_.mode = graphics ? DisplayMode::Graphics : DisplayMode::Text;
    window_.reset();
    clear();
}

void Screen::clear() {
    frame_.cells.fill(' ');
    frame_.pixels.fill(0);
    row_ = 1;
    col_ = 1;
}

std::uint8_t Screen::text_colour() const {
    return frame_.graphics() ? kGraphicsColour : kTextColour;
}

void Screen::report_fault(const Fault& fault) {
    // No check point here: the report must reach the screen even once the input has ended.
    frame_.cursor.reset();
    set_mode(false);
    emit(fault_line(fault));
    line_break();
    backend_.refresh(frame_);
}

}  // namespace screen
