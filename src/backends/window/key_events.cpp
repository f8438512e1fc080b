// Printable characters come as SDL_TEXTINPUT, so a key-down counts only for the editing keys that
// type no text; counting both would type a character twice. Ctrl+Break is Pause with Ctrl, which
// some keyboards and layouts report as Scroll Lock. The mouse's buttons and wheel are handed over
// as they come; the window makes its gestures of them.

#include "backends/window/key_events.hpp"

#include <optional>
#include <utility>

namespace backends::window {

using screen::EndReason;
using screen::KeyCode;

namespace {

constexpr End kBreak{EndReason::Break};

EventMeaning keys(std::vector<Key> typed) {
    if (typed.empty()) {
        return Ignored{};
    }
    return typed;
}

EventMeaning text_input(const SDL_TextInputEvent& text) {
    std::vector<Key> typed;
    for (const char* p = text.text; *p != '\0'; ++p) {
        // Bytes outside printable ASCII belong to characters the program has no use for.
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x20 && byte <= 0x7E) {
            typed.push_back({KeyCode::Char, *p});
        }
    }
    return keys(std::move(typed));
}

EventMeaning key_down(const SDL_KeyboardEvent& key) {
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const SDL_Scancode scancode = key.keysym.scancode;
    if (ctrl && (scancode == SDL_SCANCODE_PAUSE || scancode == SDL_SCANCODE_SCROLLLOCK ||
                 key.keysym.sym == SDLK_c)) {
        return kBreak;
    }
    if (ctrl && key.keysym.sym == SDLK_F5) {
        return Screenshot{};
    }
    if ((!ctrl && scancode == SDL_SCANCODE_PAUSE) || (ctrl && key.keysym.sym == SDLK_s)) {
        return TogglePause{};
    }
    switch (key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (alt) {
                return ToggleFullscreen{};
            }
            return keys({{KeyCode::Enter}});
        case SDLK_BACKSPACE:
            return keys({{KeyCode::Backspace}});
        case SDLK_LEFT:
            return keys({{KeyCode::Left}});
        case SDLK_ESCAPE:
            return keys({{KeyCode::Esc}});
        case SDLK_HOME:
            return Whole{};
        default:
            return Ignored{};
    }
}

EventMeaning window_event(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            return Redraw{};
        default:
            return Ignored{};
    }
}

std::optional<Button> button_of(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return Button::Left;
        case SDL_BUTTON_MIDDLE:
            return Button::Middle;
        case SDL_BUTTON_RIGHT:
            return Button::Right;
        default:
            return std::nullopt;
    }
}

EventMeaning button(const SDL_MouseButtonEvent& event) {
    // A touch screen's taps come twice, as touches and as these: the mouse's alone count.
    const std::optional<Button> which = button_of(event.button);
    if (!which || event.which == SDL_TOUCH_MOUSEID) {
        return Ignored{};
    }
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        return ButtonDown{*which, event.x, event.y};
    }
    return ButtonUp{*which, event.x, event.y};
}

EventMeaning wheel(const SDL_MouseWheelEvent& event) {
    const double notches =
        event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.preciseY : event.preciseY;
    if (notches == 0 || event.which == SDL_TOUCH_MOUSEID) {
        return Ignored{};
    }
    return WheelTurn{notches};
}

}  // namespace

EventMeaning interpret(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return kBreak;
        case SDL_TEXTINPUT:
            return text_input(event.text);
        case SDL_KEYDOWN:
            return key_down(event.key);
        case SDL_WINDOWEVENT:
            return window_event(event.window);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return button(event.button);
        case SDL_MOUSEWHEEL:
            return wheel(event.wheel);
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The texture's contents may be gone: upload the frame again.
            return Redraw{};
        default:
            return Ignored{};
    }
}

}  // namespace backends::window
