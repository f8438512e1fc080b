#pragma once
// The backend of the web page: the frame on a canvas, keys and the break from the page. It lets
// the browser run at most every display frame during a drawing, so the picture grows on the page,
// and a break is seen within a frame; a wait for a key costs nothing until a key arrives, nor does
// a drawing held paused. A line the dialogue refuses is said beside the screen, which stays as the
// dialogue draws it.

#include <optional>
#include <string_view>

#include "screen/interactive_backend.hpp"
#include "screen/picture.hpp"

namespace backends::web {

using screen::Frame;
using screen::InteractiveBackend;
using screen::ShownPicture;

class WebBackend final : public InteractiveBackend {
  public:
    WebBackend();

    void finish(const Frame& frame) override;
    void line_read(std::string_view line) override;
    void line_refused(std::string_view line, std::string_view takes) override;

    // The frame as last shown: the running program's, or the last one after it ended.
    [[nodiscard]] const Frame& shown_frame() const;
    // Whether the page's pause would be taken now, so that its button is offered only then.
    using InteractiveBackend::takes_pause;

  private:
    void present(const Frame& frame) override;
    void poll(const Frame& frame, std::optional<std::chrono::milliseconds> timeout) override;
    void yield_to_device() override;
    void pause_changed(bool paused) override;
    void take_page_input();

    const Frame* current_ = nullptr;  // the program's frame, while it runs
    std::optional<Frame> last_;       // a copy, once it has ended
    ShownPicture on_page_;
};

}  // namespace backends::web
