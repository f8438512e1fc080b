#pragma once
// What a backend of the emulated screen does: show frames, hand over keys, report a break.
// The window, the terminal and the in-memory headless backend each implement these few calls;
// everything they show is drawn by the core into a Frame, so all of them show the same pixels.

#include <optional>

#include "screen/frame.hpp"
#include "screen/key.hpp"

namespace screen {

class Backend {
  public:
    virtual ~Backend() = default;

    // Called at every cheap check point (each print, plot and key poll) with the current frame.
    // Must cost next to nothing when nothing is due; an interactive backend pumps its events and
    // presents here at most once per display frame.
    virtual void refresh(const Frame& frame) = 0;

    // Returns at once: the next waiting key, or nothing.
    virtual std::optional<Key> poll_key(const Frame& frame) = 0;

    // Shows the frame and blocks until a key is waiting, then returns it. Returns nothing when a
    // break arrived instead. The headless backend, out of typed-ahead keys, ends the run here.
    virtual std::optional<Key> wait_key(const Frame& frame) = 0;

    // True once the user has asked to break (Ctrl+Break, Ctrl+C, closing the window).
    [[nodiscard]] virtual bool break_requested() const = 0;

    // Called once when the program ends, however it ends, with the last frame.
    virtual void finish(const Frame& frame) { (void)frame; }
};

}  // namespace screen
