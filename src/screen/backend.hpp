#pragma once
// What a backend of the emulated screen does: show frames, hand over the input. The window, the
// terminal and the in-memory headless backend each implement these few calls. The core draws
// everything into a Frame; the window and the headless snapshot show its pixels, the terminal
// shows its text cells as characters and its pixels as well as the terminal can.
//
// Input reaches the program as a key or as the end of the input (input.hpp); a backend keeps
// what arrives in an InputQueue (input_queue.hpp). The window, the terminal and the page implement
// these calls through InteractiveBackend (interactive_backend.hpp), which owns the waits and the
// pacing, and supply only their device.

#include <chrono>
#include <optional>
#include <string_view>

#include "screen/frame.hpp"
#include "screen/input.hpp"

namespace screen {

using Clock = std::chrono::steady_clock;

class Backend {
  public:
    virtual ~Backend() = default;

    // Called at every cheap check point (each print and plot) with the current frame. Must cost
    // next to nothing when nothing is due; an interactive backend pumps its events and presents
    // here at most once per display frame. Returns the end once the input has reached it.
    virtual std::optional<End> refresh(const Frame& frame) = 0;

    // Shows the frame and blocks until input is waiting, then takes it: the next key, or the end.
    // The headless backend, out of keys, writes its snapshot and returns the end (keys used up).
    virtual Input wait_input(const Frame& frame) = 0;

    // Shows the frame and waits until the deadline, on the drawing's clock, without spinning;
    // keys typed meanwhile stay queued for the next read. Returns early, within 100 ms, with the
    // end once the input has reached it. The headless backend does not wait.
    virtual std::optional<End> idle_until(const Frame& frame, Clock::time_point deadline) = 0;

    // The clock a paced drawing keeps to: the steady clock, less the time the user held the
    // drawing paused, so that a drawing goes on from where it stood. Without a pause, the clock.
    [[nodiscard]] virtual Clock::time_point drawing_time() const { return Clock::now(); }

    // Told of each line read at a prompt, as typed, and then of its refusal if the dialogue
    // refuses it, with what the prompt takes, in words that follow "Type" ("Y or N"). The
    // dialogue asks again without a word on the screen; a backend may say so outside it.
    virtual void line_read(std::string_view line) { (void)line; }
    virtual void line_refused(std::string_view line, std::string_view takes) {
        (void)line;
        (void)takes;
    }

    // Called once when the program ends, however it ends, with the last frame.
    virtual void finish(const Frame& frame) { (void)frame; }
};

}  // namespace screen
