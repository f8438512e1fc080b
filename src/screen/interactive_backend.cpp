#include "screen/interactive_backend.hpp"

#include <algorithm>

#include "screen/termination_signals.hpp"

namespace screen {

using std::chrono::milliseconds;

InteractiveBackend::InteractiveBackend(WaitTiming timing)
    : pacer_(timing.redraw_interval), wait_slice_(timing.wait_slice) {}

std::optional<End> InteractiveBackend::refresh(const Frame& frame) {
    if (pacer_.due()) {
        present(frame);
        yield_to_device();
        take_input(frame, milliseconds{0});
        hold_while_paused(frame);
    }
    // A signal ends a drawing at once, as a break the device has seen does.
    note_signal();
    return input_.reached_end();
}

Input InteractiveBackend::wait_input(const Frame& frame) {
    // A pause key typed at the prompt has nothing to pause.
    at_prompt_ = true;
    // A key typed ahead is taken without showing the screen it leaves: a paste of thousands of
    // keys would otherwise be shown key by key, each redraw costing more than reading on.
    // refresh(), at the check points between the keys, shows the screen at its pace meanwhile.
    const bool typed_ahead = !input_.empty();
    if (!typed_ahead) {
        present(frame);
    }
    // What the device holds is taken before the queue is read: a break typed meanwhile cuts off
    // the keys typed before it.
    take_input(frame, milliseconds{0});
    while (input_.empty()) {
        take_input(frame, wait_slice_);
    }
    if (!typed_ahead) {
        pacer_.restart();
    }
    at_prompt_ = false;
    return *input_.take();
}

std::optional<End> InteractiveBackend::idle_until(const Frame& frame, Clock::time_point deadline) {
    look(frame);
    hold_while_paused(frame);
    for (Clock::time_point now = drawing_time(); now < deadline && !input_.reached_end();
         now = drawing_time()) {
        const milliseconds left = std::chrono::ceil<milliseconds>(deadline - now);
        take_input(frame, wait_slice_ ? std::min(left, *wait_slice_) : left);
        hold_while_paused(frame);
    }
    pacer_.restart();
    return input_.reached_end();
}

Clock::time_point InteractiveBackend::drawing_time() const {
    // While paused, the clock stands at the moment of the pause.
    return paused_since_.value_or(Clock::now()) - paused_for_;
}

void InteractiveBackend::toggle_pause() {
    if (paused()) {
        resume();
    } else if (!at_prompt_) {
        paused_since_ = Clock::now();
        pause_changed(true);
    }
}

void InteractiveBackend::resume() {
    if (paused()) {
        paused_for_ += Clock::now() - *paused_since_;
        paused_since_.reset();
        pause_changed(false);
    }
}

void InteractiveBackend::hold_while_paused(const Frame& frame) {
    if (!paused()) {
        return;
    }
    // The frame of the moment of the pause, all of it: the pacer may have held back points.
    present(frame);
    while (paused() && !input_.end()) {
        take_input(frame, wait_slice_);
    }
    resume();
    pacer_.restart();
}

void InteractiveBackend::look(const Frame& frame) {
    present(frame);
    take_input(frame, milliseconds{0});
}

void InteractiveBackend::take_input(const Frame& frame, std::optional<milliseconds> timeout) {
    poll(frame, timeout);
    note_signal();
}

void InteractiveBackend::note_signal() {
    if (const int signal_number = termination_signals::noted(); signal_number != 0) {
        input_.interrupt(End{EndReason::Signal, signal_number});
    }
}

}  // namespace screen
