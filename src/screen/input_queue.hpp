#pragma once
// The keys typed but not yet read, and the end of the input once it has come: the one queue every
// backend keeps. Keys are read in the order typed. An end either follows the keys already waiting
// (close: a script's Ctrl+Break, a terminal that went away) or cuts them off (interrupt: a break
// typed during a drawing must not wait behind keys typed ahead). The first end stays: once
// reached, every later read returns it again, and keys that come after it are dropped.

#include <deque>
#include <optional>

#include "screen/input.hpp"

namespace screen {

class InputQueue {
  public:
    void push(Key key);
    // The input ends after the keys already waiting.
    void close(End end);
    // The input ends now: the keys still waiting are dropped.
    void interrupt(End end);

    // The next input, taken off the queue (an end stays); nothing while no key is waiting and
    // the input has not ended.
    std::optional<Input> take();

    // The end, once it is the next input: what a check point looks at.
    [[nodiscard]] std::optional<End> reached_end() const;
    // Nothing waiting: no key, and no end reached.
    [[nodiscard]] bool empty() const;
    // The end, whether or not keys still stand before it.
    [[nodiscard]] const std::optional<End>& end() const { return end_; }

  private:
    std::deque<Key> keys_;
    std::optional<End> end_;
};

}  // namespace screen
