#pragma once
// Decides when a redraw is due while the screen changes at every plotted point. It is asked
// millions of times a second, so it counts calls and reads the clock only every few hundred.

#include <chrono>

namespace screen {

template <typename Clock = std::chrono::steady_clock>
class RedrawPacer {
  public:
    explicit RedrawPacer(typename Clock::duration interval, int calls_per_look = 256)
        : interval_(interval), calls_per_look_(calls_per_look) {}

    // True at most once per interval, and only on every calls_per_look-th call.
    bool due() {
        if (++calls_ < calls_per_look_) {
            return false;
        }
        calls_ = 0;
        const auto now = Clock::now();
        if (now - last_ < interval_) {
            return false;
        }
        last_ = now;
        return true;
    }

    // A redraw has just been done for another reason (a wait for a key): start the interval anew.
    void restart() {
        calls_ = 0;
        last_ = Clock::now();
    }

  private:
    typename Clock::duration interval_;
    int calls_per_look_;
    int calls_ = 0;
    typename Clock::time_point last_{};
};

}  // namespace screen
