#include "web/web_backend.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

#include "web/page_bridge.hpp"

namespace screen::web {

namespace {

// The browser paints once per display frame.
constexpr std::chrono::milliseconds kDisplayFrame{16};

}  // namespace

// The page's wait ends on every key and on the break: it needs no turn in between.
WebBackend::WebBackend() : InteractiveBackend({kDisplayFrame, std::nullopt}) {}

// Not waiting at all still lets the browser have its turn, so that the picture grows on the page
// and the keys reach the page's queue. A timeout is cut to what the browser's timers can hold.
void WebBackend::poll(const Frame& frame, std::optional<std::chrono::milliseconds> timeout) {
    // What the page's script can save while the program waits here.
    current_ = &frame;
    if (timeout == std::chrono::milliseconds{0}) {
        page_yield();
    } else {
        page_wait_input(timeout ? static_cast<int>(std::min<std::chrono::milliseconds::rep>(
                                      timeout->count(), std::numeric_limits<int>::max()))
                                : kNoTimeout);
    }
    take_page_input();
}

void WebBackend::finish(const Frame& frame) {
    present(frame);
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
void WebBackend::present(const Frame& frame) {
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
        queue().push({static_cast<KeyCode>(code / 256), static_cast<char>(code % 256)});
    }
    if (page_break_requested()) {
        queue().interrupt(End{EndReason::Break});
    }
}

}  // namespace screen::web
