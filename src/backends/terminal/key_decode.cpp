#include "backends/terminal/key_decode.hpp"

namespace backends::terminal {

using screen::EndReason;
using screen::KeyCode;

namespace {

constexpr unsigned char kCtrlC = 0x03;
constexpr unsigned char kCtrlH = 0x08;
constexpr unsigned char kCtrlS = 0x13;
constexpr unsigned char kBell = 0x07;
constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kDelete = 0x7F;

// ECMA-48: parameter and intermediate bytes, then one final byte.
bool is_csi_body(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x3F;
}
bool is_final(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

}  // namespace

std::optional<TerminalInput> KeyDecoder::feed(unsigned char byte) {
    // Ctrl+C breaks whatever it interrupts.
    if (byte == kCtrlC) {
        state_ = State::Ground;
        return End{EndReason::Break};
    }
    switch (state_) {
        case State::Ground:
            return ground(byte);
        case State::Escape:
            switch (byte) {
                case '[':
                    parameters_.clear();
                    state_ = State::Csi;
                    return std::nullopt;
                case 'O':
                    state_ = State::Ss3;
                    return std::nullopt;
                case 'P':  // device control string
                case ']':  // operating system command
                case '_':  // application program command (a kitty graphics answer)
                case '^':  // privacy message
                case 'X':  // start of string
                    state_ = State::String;
                    return std::nullopt;
                default:
                    // Alt with a key: nothing the program knows.
                    state_ = State::Ground;
                    return std::nullopt;
            }
        case State::Csi:
            if (is_csi_body(byte)) {
                parameters_.push_back(static_cast<char>(byte));
                return std::nullopt;
            }
            state_ = State::Ground;
            if (is_final(byte)) {
                return finish_csi(byte);
            }
            // Not a sequence after all: the byte stands for itself.
            return ground(byte);
        case State::Ss3:
            state_ = State::Ground;
            if (byte == 'D') {
                return Key{KeyCode::Left};
            }
            if (byte == 'M') {  // Enter on the keypad in application mode
                return Key{KeyCode::Enter};
            }
            return is_final(byte) ? std::nullopt : ground(byte);
        case State::String:
            if (byte == kEscape) {
                state_ = State::StringEscape;
            } else if (byte == kBell) {
                state_ = State::Ground;
            }
            return std::nullopt;
        case State::StringEscape:
            // ESC \ ends the string; an Esc with anything else ends it too and starts anew.
            if (byte == '\\') {
                state_ = State::Ground;
                return std::nullopt;
            }
            state_ = State::Escape;
            return feed(byte);
    }
    return std::nullopt;
}

std::optional<TerminalInput> KeyDecoder::ground(unsigned char byte) {
    switch (byte) {
        case kEscape:
            state_ = State::Escape;
            return std::nullopt;
        case '\r':
        case '\n':
            return Key{KeyCode::Enter};
        case kCtrlH:
        case kDelete:
            return Key{KeyCode::Backspace};
        case kCtrlS:
            return PauseKey{};
        default:
            break;
    }
    // Only printable ASCII: the program's font and its input fields know nothing else.
    if (byte >= 0x20 && byte < kDelete) {
        return Key{KeyCode::Char, static_cast<char>(byte)};
    }
    return std::nullopt;
}

std::optional<TerminalInput> KeyDecoder::finish_csi(unsigned char final_byte) {
    // Left without a modifier; Ctrl+F5 as xterm-like terminals and rxvt send it.
    if (final_byte == 'D' && (parameters_.empty() || parameters_ == "1")) {
        return Key{KeyCode::Left};
    }
    if ((final_byte == '~' && parameters_ == "15;5") ||
        (final_byte == '^' && parameters_ == "15")) {
        return ScreenshotKey{};
    }
    return std::nullopt;
}

std::optional<TerminalInput> KeyDecoder::expire() {
    const bool lone_escape = state_ == State::Escape;
    state_ = State::Ground;
    if (lone_escape) {
        return Key{KeyCode::Esc};
    }
    return std::nullopt;
}

}  // namespace backends::terminal
