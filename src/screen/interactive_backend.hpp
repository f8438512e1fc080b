#pragma once
// What every backend with a user in front of it does the same way, as an event loop owns the
// timeouts and the dispatch while each poller only waits on its device: a drawing in progress is
// shown at most once per redraw interval, a wait for a key or for a deadline blocks in the
// device's wait without spinning, what the device reads goes into one input queue, and a
// termination signal noted meanwhile ends the input. A backend implements only its device: show
// a frame, and wait for its input with a timeout.
//
// The user may pause a drawing: the device reports its pause key through toggle_pause(), as it
// reports a break, and never as a key. While paused, the drawing's check points and paced waits
// hold, the drawing's clock stands still, keys typed go on waiting for their prompts, and an end
// of the input (a break, a signal, a terminal gone) ends the pause and so takes effect at once.
// At a prompt there is no drawing to pause: the key is ignored there, and a pause never outlasts
// the drawing it held.

#include <chrono>
#include <optional>

#include "screen/backend.hpp"
#include "screen/input_queue.hpp"
#include "screen/redraw_pacer.hpp"

namespace screen {

// A display's frame: a window or a page shows a drawing in progress at most once per frame, as
// often as a screen can show it.
inline constexpr std::chrono::milliseconds kDisplayFrame{16};

struct WaitTiming {
    // How often a drawing in progress is shown.
    std::chrono::milliseconds redraw_interval;
    // The longest one wait may block before the device has its turn again (a notice to take
    // down, a signal its wait does not notice); none where the device's wait ends by itself on
    // everything that matters.
    std::optional<std::chrono::milliseconds> wait_slice;
};

class InteractiveBackend : public Backend {
  public:
    std::optional<End> refresh(const Frame& frame) final;
    Input wait_input(const Frame& frame) final;
    std::optional<End> idle_until(const Frame& frame, Clock::time_point deadline) final;
    [[nodiscard]] Clock::time_point drawing_time() const final;

  protected:
    explicit InteractiveBackend(WaitTiming timing);

    // Where the device puts the keys and the ends it reads.
    InputQueue& queue() { return input_; }

    // The user's pause key: pauses a drawing, or resumes the one paused.
    void toggle_pause();
    [[nodiscard]] bool paused() const { return paused_since_.has_value(); }
    // Whether toggle_pause() would do anything now: everywhere but at a prompt, and while paused.
    [[nodiscard]] bool takes_pause() const { return paused() || !at_prompt_; }

  private:
    // Shows the frame; does nothing where the device shows it already.
    virtual void present(const Frame& frame) = 0;
    // Waits at most timeout (zero: not at all; none: for as long as it takes) until input comes,
    // then takes whatever is waiting into queue(). The frame is the one of this moment, for a
    // screenshot or a redraw.
    virtual void poll(const Frame& frame, std::optional<std::chrono::milliseconds> timeout) = 0;

    // Lets the device run during a drawing in progress, where it would not otherwise: a browser
    // runs only while the program waits. Called at each redraw, between present and poll.
    virtual void yield_to_device() {}

    // Tells the device that a drawing was paused or goes on, to say so outside the screen.
    virtual void pause_changed(bool paused) { (void)paused; }

    // Shows the frame and takes the input already waiting.
    void look(const Frame& frame);
    void take_input(const Frame& frame, std::optional<std::chrono::milliseconds> timeout);
    // A termination signal noted ends the input now, ahead of the keys waiting.
    void note_signal();
    // Holds the drawing for as long as it is paused and the input has not ended.
    void hold_while_paused(const Frame& frame);
    void resume();

    InputQueue input_;
    RedrawPacer<Clock> pacer_;
    std::optional<std::chrono::milliseconds> wait_slice_;
    bool at_prompt_ = true;  // the program starts at its first screen, not in a drawing
    std::optional<Clock::time_point> paused_since_;
    Clock::duration paused_for_{};  // by the pauses over, all drawings together
};

}  // namespace screen
