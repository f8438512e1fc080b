/*
 * Shows the program's frame on the page's canvas and passes the page's keys and break back to the
 * program. Refreshes, paced by the timer, and key waits both present the frame and then collect
 * input into one queue, from which keys are read in order. Once a break is seen it stays set, and
 * no more keys are handed out.
 */
#include "screen/web/web_backend.hpp"

#include <algorithm>

#include "screen/web/page_bridge.hpp"

namespace screen::web {

void WebBackend::refresh(const Frame& frame) {
    current_ = &frame;
    if (!pacer_.due()) {
        return;
    }
    show(frame);
    // Yields before collecting, so that input the browser handles during the pause is picked up in
    // this same refresh.
    page_yield();
    take_page_input();
}

std::optional<Key> WebBackend::poll_key(const Frame& frame) {
    current_ = &frame;
    return take_key();
}

std::optional<Key> WebBackend::wait_key(const Frame& frame) {
    current_ = &frame;
    show(frame);
    take_page_input();
    while (keys_.empty() && !break_) {
        page_wait_input();
        take_page_input();
    }
    pacer_.restart();
    return take_key();
}

bool WebBackend::break_requested() const {
    return break_;
}

void WebBackend::finish(const Frame& frame) {
    show(frame);
    // The copy outlives the caller's frame, to which current_ only points.
    last_ = frame;
    current_ = nullptr;
}

const Frame& WebBackend::shown_frame() const {
    if (current_ != nullptr) {
        return *current_;
    }
    static const Frame blank{};
    return last_ ? *last_ : blank;
}

// Only a changed picture goes to the canvas. A text-mode frame stands centred in the 480 rows, as
// in the window; the rows above and below stay black.
void WebBackend::show(const Frame& frame) {
    compose(frame, composed_);
    const auto shown_px = static_cast<std::size_t>(frame.height_px) * kWidth_px;
    if (frame.height_px == on_page_height_px_ &&
        std::equal(composed_.begin(), composed_.begin() + shown_px, on_page_.begin())) {
        return;
    }
    std::copy_n(composed_.begin(), shown_px, on_page_.begin());
    on_page_height_px_ = frame.height_px;

    // A 400-row frame starts at row (480 - 400) / 2 = 40.
    const auto top_px = static_cast<std::size_t>((kGraphicsHeight_px - frame.height_px) / 2);
    std::fill(rgba_.begin(), rgba_.end(), std::uint8_t{0});
    for (std::size_t i = 0; i < shown_px; ++i) {
        const Rgb colour = kPalette[on_page_[i] & 0x0F];
        std::uint8_t* out = rgba_.data() + (top_px * kWidth_px + i) * 4;
        out[0] = colour.r;
        out[1] = colour.g;
        out[2] = colour.b;
    }
    // Alpha is set over the whole canvas, as the zero fill would leave the bars transparent rather
    // than black.
    for (std::size_t i = 3; i < rgba_.size(); i += 4) {
        rgba_[i] = 0xFF;
    }
    page_present(rgba_.data());
}

// The one place where the page's keys and break enter the program.
void WebBackend::take_page_input() {
    for (int code = page_take_key(); code >= 0; code = page_take_key()) {
        // Code 321 splits into key code 1 and character 65, 'A'.
        keys_.push_back({static_cast<KeyCode>(code / 256), static_cast<char>(code % 256)});
    }
    break_ = break_ || page_break_requested();
}

std::optional<Key> WebBackend::take_key() {
    if (break_ || keys_.empty()) {
        return std::nullopt;
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace screen::web
