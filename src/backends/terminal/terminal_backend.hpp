#pragma once
// The terminal backend: the core's frames drawn in a terminal, one terminal cell per text cell,
// centred. Text screens are the text grid; the orbit screen is its pixels through libchafa, with
// every cell that holds a character shown as that character, so that the header and the caption
// read as text. Keys are read into a queue whenever the terminal is looked at, so nothing typed
// is lost and Ctrl+C is seen during a long drawing; the drawing itself is shown at most a few
// times a second.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "backends/terminal/graphics_mode.hpp"
#include "backends/terminal/key_decode.hpp"
#include "backends/terminal/orbit_render.hpp"
#include "backends/terminal/terminal_device.hpp"
#include "screen/interactive_backend.hpp"
#include "screen/notice.hpp"

namespace backends::terminal {

using screen::Backend;
using screen::Clock;
using screen::Frame;
using screen::InteractiveBackend;
using screen::Notice;

// How often a drawing in progress is shown: symbols are cheap; an image in real pixels is
// hundreds of kilobytes of control sequences.
std::chrono::milliseconds redraw_interval(GraphicsMode mode);

class TerminalBackend final : public InteractiveBackend {
  public:
    // typed_ahead: bytes the terminal sent before the backend took over (keys typed meanwhile);
    // interval: how often a drawing in progress is shown, redraw_interval(mode) unless given.
    TerminalBackend(std::unique_ptr<TerminalDevice> device, GraphicsMode mode,
                    std::string_view typed_ahead = {},
                    std::optional<std::chrono::milliseconds> interval = std::nullopt);

    void finish(const Frame& frame) override;

  private:
    // A picture in the terminal's own pixels, as last written: which drawing, and where.
    struct ShownImage {
        unsigned long revision = 0;
        int top = 0;
        int left = 0;
        friend bool operator==(const ShownImage&, const ShownImage&) = default;
    };

    void present(const Frame& frame) override;
    void poll(const Frame& frame, std::optional<std::chrono::milliseconds> timeout) override;

    // How long a wait may block: at most the timeout (none: no limit, -1), and no longer than an
    // Esc may stand alone.
    [[nodiscard]] int wait_ms(std::optional<std::chrono::milliseconds> timeout) const;
    // Waits at most timeout_ms for input, then takes whatever else is waiting.
    void read_input(int timeout_ms, const Frame& frame);
    void take(const Received& got, const Frame* frame);
    void handle(const TerminalInput& input, const Frame* frame);

    // Saves the frame as a picture file, and says where on the line below the screen.
    void save_screenshot(const Frame& frame);

    void draw_notice(const Frame& frame, bool pixel_picture);
    void draw_text(const Frame& frame, int top, int left);
    void draw_graphics(const Frame& frame, int top, int left);
    void draw_message(int first_free_line);
    void write_image(const Frame& frame, int top, int left);

    std::unique_ptr<TerminalDevice> device_;
    GraphicsMode mode_;
    KeyDecoder decoder_;
    Clock::time_point last_byte_{};
    bool resized_ = false;
    std::unique_ptr<OrbitRender> render_;
    std::optional<ShownImage> image_;
    // A message for the user, on the last line while it is below the screen, until it expires.
    Notice message_;
};

// Takes over the terminal on standard input and output; returns nullptr and a one-line reason in
// why when they are not a usable terminal.
std::unique_ptr<Backend> open_terminal_backend(std::string& why);

}  // namespace backends::terminal
