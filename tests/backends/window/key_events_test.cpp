// Hand-made SDL events against what the program must make of them.

#include "backends/window/key_events.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl_events.hpp"

namespace backends::window {

using screen::End;
using screen::EndReason;
using screen::Key;
using screen::KeyCode;

namespace {

using testing::key_down;
using testing::text_input;

// Zeroed first, so that every field but the type and the id reads as 0. SDL keeps the id of a
// window event in a Uint8, hence the cast from the enum.
SDL_Event window_event(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

// An event with nothing but its type set, for rows whose meaning must follow from the type alone,
// such as SDL_QUIT or the end of the render targets.
SDL_Event of_type(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// SDL has two fields alike in name here: button.button says which button, button.which says which
// mouse. The mouse is 0 unless a row gives another, as the touch row does with SDL_TOUCH_MOUSEID,
// the id SDL puts on mouse events it makes from touches.
SDL_Event button(SDL_EventType type, Uint8 which, int x, int y, Uint32 mouse = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = which;
    event.button.x = x;
    event.button.y = y;
    event.button.which = mouse;
    return event;
}

// Fills both of SDL's amounts, the fraction in preciseY and the whole notches in y.
SDL_Event wheel(float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 mouse = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = y;
    // The cast cuts toward zero, so -0.5 gives 0 here while preciseY keeps -0.5. The half-notch
    // row therefore passes only if interpret() takes the turn from preciseY.
    event.wheel.y = static_cast<Sint32>(y);
    event.wheel.direction = direction;
    event.wheel.which = mouse;
    return event;
}

// The return converts the list to an EventMeaning, so a row can name its keys in order: the text
// "1D-8" must give four keys from one event.
EventMeaning typed(std::vector<Key> keys) {
    return keys;
}

Key ch(char c) {
    return {KeyCode::Char, c};
}

// The meaning expected of an event that does nothing. Text with no usable character must come out
// as this too, and not as a list of no keys.
const EventMeaning kNothing{Ignored{}};
// Closing the window and the break keys share this one meaning, so the rows hold SDL_QUIT, Ctrl+C,
// Ctrl+Pause and Ctrl+ScrollLock to the same end.
const EventMeaning kBreak{End{EndReason::Break}};
const EventMeaning kRedraw{Redraw{}};

// One event and what it must mean. The name becomes the last part of the test's name, so it has to
// be unique in the table and made of letters and digits, as GoogleTest requires.
struct Row {
    std::string name;
    SDL_Event event;
    EventMeaning expected;
};

class InterpretTest : public ::testing::TestWithParam<Row> {};

// interpret() gets the event and nothing else, so no window or SDL start-up is needed here and no
// row depends on the one before it.
TEST_P(InterpretTest, GivesTheExpectedMeaning) {
    EXPECT_EQ(interpret(GetParam().event), GetParam().expected);
}

// Many rows stand in pairs that differ in one thing, so that a modifier ignored or demanded
// wrongly fails one of them: Return with and without Alt, F5 with and without Ctrl, Pause with
// Ctrl, with Shift and alone. Left and right Ctrl both occur, since SDL gives each its own bit.
// The presses at (-3, 500) and (639, 479) must keep their coordinates, even off the screen. A
// wheel turn of 2 marked as flipped must come out as -2.
INSTANTIATE_TEST_SUITE_P(
    Events, InterpretTest,
    ::testing::Values(
        Row{"TextOneChar", text_input("1"), typed({ch('1')})},
        Row{"TextSeveralChars", text_input("1D-8"), typed({ch('1'), ch('D'), ch('-'), ch('8')})},
        Row{"TextBlankAndTilde", text_input(" ~"), typed({ch(' '), ch('~')})},
        // A non-ASCII character types nothing; the ASCII around it still counts.
        Row{"TextNonAsciiDropped", text_input("a\xC3\xA9z"), typed({ch('a'), ch('z')})},
        Row{"TextOnlyNonAscii", text_input("\xC3\xA9"), kNothing},
        Row{"TextControlCharDropped", text_input("\x7F"), kNothing},
        Row{"Return", key_down(SDLK_RETURN, SDL_SCANCODE_RETURN), typed({{KeyCode::Enter}})},
        Row{"KeypadEnter", key_down(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER),
            typed({{KeyCode::Enter}})},
        Row{"Backspace", key_down(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
            typed({{KeyCode::Backspace}})},
        Row{"Left", key_down(SDLK_LEFT, SDL_SCANCODE_LEFT), typed({{KeyCode::Left}})},
        Row{"Escape", key_down(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), typed({{KeyCode::Esc}})},
        // Printable keys come again as text input: their key-down must not count as well.
        Row{"LetterKeyDownIsNoKey", key_down(SDLK_a, SDL_SCANCODE_A), kNothing},
        Row{"DigitKeyDownIsNoKey", key_down(SDLK_1, SDL_SCANCODE_1), kNothing},
        Row{"ShiftAloneIsNoKey", key_down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), kNothing},
        Row{"CtrlAloneIsNoKey", key_down(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL), kNothing},
        Row{"RightIsNoKey", key_down(SDLK_RIGHT, SDL_SCANCODE_RIGHT), kNothing},
        Row{"CtrlF5TakesAScreenshot", key_down(SDLK_F5, SDL_SCANCODE_F5, KMOD_RCTRL),
            EventMeaning{Screenshot{}}},
        Row{"F5IsNoKey", key_down(SDLK_F5, SDL_SCANCODE_F5), kNothing},
        Row{"AltEnterTogglesFullscreen", key_down(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT),
            EventMeaning{ToggleFullscreen{}}},
        Row{"CtrlPause", key_down(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL), kBreak},
        Row{"RightCtrlPause", key_down(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_RCTRL), kBreak},
        Row{"CtrlScrollLock", key_down(SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, KMOD_LCTRL),
            kBreak},
        Row{"CtrlC", key_down(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL), kBreak},
        // Pause alone, or Ctrl+S, pauses a drawing: a control of its own, never a typed key.
        Row{"PauseWithoutCtrlPauses", key_down(SDLK_PAUSE, SDL_SCANCODE_PAUSE),
            EventMeaning{TogglePause{}}},
        Row{"ShiftPausePauses", key_down(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LSHIFT),
            EventMeaning{TogglePause{}}},
        Row{"CtrlSPauses", key_down(SDLK_s, SDL_SCANCODE_S, KMOD_RCTRL),
            EventMeaning{TogglePause{}}},
        Row{"CtrlSTypesNothing", text_input("\x13"), kNothing},
        Row{"Quit", of_type(SDL_QUIT), kBreak},
        Row{"Exposed", window_event(SDL_WINDOWEVENT_EXPOSED), kRedraw},
        Row{"SizeChanged", window_event(SDL_WINDOWEVENT_SIZE_CHANGED), kRedraw},
        Row{"Restored", window_event(SDL_WINDOWEVENT_RESTORED), kRedraw},
        Row{"Moved", window_event(SDL_WINDOWEVENT_MOVED), kNothing},
        Row{"TargetsReset", of_type(SDL_RENDER_TARGETS_RESET), kRedraw},
        Row{"KeyUpIsNoKey", of_type(SDL_KEYUP), kNothing},
        Row{"TextEditingIgnored", of_type(SDL_TEXTEDITING), kNothing},
        // The mouse, at the screen's pixel SDL maps the window's point to.
        Row{"LeftDown", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 34),
            EventMeaning{ButtonDown{Button::Left, 12, 34}}},
        Row{"RightUp", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 639, 479),
            EventMeaning{ButtonUp{Button::Right, 639, 479}}},
        Row{"MiddleDown", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, -3, 500),
            EventMeaning{ButtonDown{Button::Middle, -3, 500}}},
        Row{"SideButtonIgnored", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), kNothing},
        Row{"TouchAsMouseIgnored",
            button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID), kNothing},
        Row{"WheelUpIn", wheel(1), EventMeaning{WheelTurn{1}}},
        Row{"WheelHalfNotchDown", wheel(-0.5F), EventMeaning{WheelTurn{-0.5}}},
        Row{"WheelFlippedIsTheOtherWay", wheel(2, SDL_MOUSEWHEEL_FLIPPED),
            EventMeaning{WheelTurn{-2}}},
        Row{"WheelSidewaysIgnored", wheel(0), kNothing},
        Row{"HomeGoesBackToTheWhole", key_down(SDLK_HOME, SDL_SCANCODE_HOME),
            EventMeaning{Whole{}}},
        Row{"MouseMotionIgnored", of_type(SDL_MOUSEMOTION), kNothing}),
    [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
}  // namespace backends::window
