/*
 * Keeps the keys and the end apart: the end counts as reached once keys_ is empty.
 */
#include "screen/input_queue.hpp"

namespace screen {

void InputQueue::push(Key key) {
    if (!end_) {
        keys_.push_back(key);
    }
}

void InputQueue::close(End end) {
    if (!end_) {
        end_ = end;
    }
}

void InputQueue::interrupt(End end) {
    // Where an earlier end stands, close keeps it, but the clearing below still makes it the next
    // input.
    close(end);
    keys_.clear();
}

std::optional<Input> InputQueue::take() {
    if (!keys_.empty()) {
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }
    if (end_) {
        return *end_;
    }
    return std::nullopt;
}

std::optional<End> InputQueue::reached_end() const {
    if (keys_.empty()) {
        return end_;
    }
    return std::nullopt;
}

bool InputQueue::empty() const {
    return keys_.empty() && !end_;
}

}  // namespace screen
