#pragma once
// The backend of the web page: the frame on a canvas, keys and the break from the page. It lets
// the browser run at most every display frame during a drawing, so the picture grows on the page,
// and a break is seen within a frame; a wait for a key costs nothing until a key arrives.

#include <array>
#include <deque>
#include <optional>

#include "screen/backend.hpp"
#include "screen/redraw_pacer.hpp"

namespace screen::web {

class WebBackend final : public Backend {
  public:
    void refresh(const Frame& frame) override;
    std::optional<Key> poll_key(const Frame& frame) override;
    std::optional<Key> wait_key(const Frame& frame) override;
    [[nodiscard]] bool break_requested() const override;
    void finish(const Frame& frame) override;

    // The frame as last shown: the running program's, or the last one after it ended.
    [[nodiscard]] const Frame& shown_frame() const;

  private:
    void show(const Frame& frame);
    void take_page_input();
    std::optional<Key> take_key();

    const Frame* current_ = nullptr;  // the program's frame, while it runs
    std::optional<Frame> last_;       // a copy, once it has ended
    std::array<std::uint8_t, kWidth_px * kGraphicsHeight_px> composed_{};
    std::array<std::uint8_t, kWidth_px * kGraphicsHeight_px> on_page_{};
    int on_page_height_px_ = 0;
    std::array<std::uint8_t, kWidth_px * kGraphicsHeight_px * 4> rgba_{};  // what the canvas holds
    std::deque<Key> keys_;  // typed but not yet read, in order
    bool break_ = false;
    RedrawPacer<> pacer_{std::chrono::milliseconds(16)};
};

}  // namespace screen::web
