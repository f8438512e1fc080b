#include "backends/web/web_backend.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

#include "backends/web/page_bridge.hpp"

namespace backends::web {

using screen::End;
using screen::EndReason;
using screen::kDisplayFrame;
using screen::Key;

// The browser paints once per display frame. The page's wait ends on every key and on the break:
// it needs no turn in between.
WebBackend::WebBackend() : InteractiveBackend({kDisplayFrame, std::nullopt}) {}

// A timeout is cut to what the browser's timers can hold. The text cursor shows while a line is
// typed.
void WebBackend::poll(const Frame& frame, std::optional<std::chrono::milliseconds> timeout) {
    if (timeout != std::chrono::milliseconds{0}) {
        page_wait_input(timeout ? static_cast<int>(std::min<std::chrono::milliseconds::rep>(
                                      timeout->count(), std::numeric_limits<int>::max()))
                                : kNoTimeout,
                        frame.cursor.has_value());
    }
    take_page_input();
}

// The picture grows on the page, and the keys and the break reach the page's queue, only while
// the browser has its turn.
void WebBackend::yield_to_device() {
    page_yield();
}

void WebBackend::finish(const Frame& frame) {
    present(frame);
    last_ = frame;
    current_ = nullptr;
}

void WebBackend::line_read(std::string_view line) {
    (void)line;
    page_line_read();
}

void WebBackend::line_refused(std::string_view line, std::string_view takes) {
    page_line_refused(line, takes);
}

const Frame& WebBackend::shown_frame() const {
    if (current_ != nullptr) {
        return *current_;
    }
    static const Frame blank{};
    return last_ ? *last_ : blank;
}

// Only a changed picture goes to the canvas.
void WebBackend::present(const Frame& frame) {
    // The program's frame, which the page's script can save while the program waits or yields.
    current_ = &frame;
    if (on_page_.update(frame)) {
        page_present(on_page_.rgba().data());
    }
}

// The one place where the page's keys and break enter the program. A break cuts off the keys
// typed ahead, as in the window: the program ends at its next check point.
void WebBackend::take_page_input() {
    // A script's Ctrl+Break ends the input after the keys before it; a number that is no key is
    // left.
    for (int code = page_take_key(); code >= 0; code = page_take_key()) {
        if (code == kScriptBreakCode) {
            queue().close(End{EndReason::Break});
        } else if (const std::optional<Key> key = page_key(code)) {
            queue().push(*key);
        }
    }
    if (page_break_requested()) {
        queue().interrupt(End{EndReason::Break});
    }
}

}  // namespace backends::web
