#include "web/web_backend.hpp"

#include <algorithm>
#include <chrono>

#include "web/page_bridge.hpp"

namespace screen::web {

std::optional<End> WebBackend::refresh(const Frame& frame) {
    current_ = &frame;
    if (pacer_.due()) {
        show(frame);
        page_yield();
        take_page_input();
    }
    return input_.reached_end();
}

Input WebBackend::wait_input(const Frame& frame) {
    current_ = &frame;
    show(frame);
    take_page_input();
    while (input_.empty()) {
        page_wait_input(kNoTimeout);
        take_page_input();
    }
    pacer_.restart();
    return *input_.take();
}

std::optional<End> WebBackend::idle_until(const Frame& frame, Clock::time_point deadline) {
    current_ = &frame;
    show(frame);
    take_page_input();
    for (Clock::time_point now = Clock::now(); now < deadline && !input_.reached_end();
         now = Clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        page_wait_input(static_cast<int>(left.count()));
        take_page_input();
    }
    pacer_.restart();
    return input_.reached_end();
}

void WebBackend::finish(const Frame& frame) {
    show(frame);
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
    const int height_px = frame.height_px();
    const auto shown_px = static_cast<std::size_t>(height_px) * kWidth_px;
    if (height_px == on_page_height_px_ &&
        std::equal(composed_.begin(), composed_.begin() + shown_px, on_page_.begin())) {
        return;
    }
    std::copy_n(composed_.begin(), shown_px, on_page_.begin());
    on_page_height_px_ = height_px;

    const auto top_px = static_cast<std::size_t>((kGraphicsHeight_px - height_px) / 2);
    std::fill(rgba_.begin(), rgba_.end(), std::uint8_t{0});
    for (std::size_t i = 0; i < shown_px; ++i) {
        const Rgb colour = kPalette[on_page_[i] & 0x0F];
        std::uint8_t* out = rgba_.data() + (top_px * kWidth_px + i) * 4;
        out[0] = colour.r;
        out[1] = colour.g;
        out[2] = colour.b;
    }
    for (std::size_t i = 3; i < rgba_.size(); i += 4) {
        rgba_[i] = 0xFF;
    }
    page_present(rgba_.data());
}

// The one place where the page's keys and break enter the program. A break cuts off the keys
// typed ahead, as in the window: the program ends at its next check point.
void WebBackend::take_page_input() {
    for (int code = page_take_key(); code >= 0; code = page_take_key()) {
        input_.push({static_cast<KeyCode>(code / 256), static_cast<char>(code % 256)});
    }
    if (page_break_requested()) {
        input_.interrupt(End{EndReason::Break});
    }
}

}  // namespace screen::web
