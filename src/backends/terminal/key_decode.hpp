#pragma once
// The bytes a terminal sends, turned into what they mean to the program. Plain bytes are keys;
// a key the terminal sends as an escape sequence (CSI, SS3, Alt+key, or a string such as a late
// answer to a query) is taken whole: the few the program knows become their keys, every other
// one is dropped, never split into an Esc and characters. A lone Esc is only known as such once
// no more bytes follow it for a moment: expire() says so.

#include <optional>
#include <string>
#include <variant>

#include "screen/input.hpp"

namespace backends::terminal {

using screen::End;
using screen::Key;

struct ScreenshotKey {  // Ctrl+F5: the backend saves the screen; the program never sees it
    friend bool operator==(const ScreenshotKey&, const ScreenshotKey&) = default;
};

// Ctrl+S, the terminal's own "stop" key (a terminal sends nothing for Pause): pauses a drawing or
// resumes it. In raw mode it reaches the program as a byte, and it types no answer.
struct PauseKey {
    friend bool operator==(const PauseKey&, const PauseKey&) = default;
};

// An End is Ctrl+C, taken as Ctrl+Break: in raw mode it is a byte, not a signal.
using TerminalInput = std::variant<Key, End, ScreenshotKey, PauseKey>;

class KeyDecoder {
  public:
    // Takes the next byte; returns the input it completes, if any.
    std::optional<TerminalInput> feed(unsigned char byte);

    // True while the bytes taken so far may be the start of an escape sequence.
    [[nodiscard]] bool pending() const { return state_ != State::Ground; }

    // No more bytes came for a moment: an Esc alone is the Esc key; any other unfinished
    // sequence is dropped.
    std::optional<TerminalInput> expire();

  private:
    enum class State { Ground, Escape, Csi, Ss3, String, StringEscape };

    std::optional<TerminalInput> ground(unsigned char byte);
    std::optional<TerminalInput> finish_csi(unsigned char final_byte);

    State state_ = State::Ground;
    std::string parameters_;  // of the CSI sequence being read
};

}  // namespace backends::terminal
