// The terminal backend: the core's frames drawn in the terminal, one terminal cell per text cell,
// centred. Text screens are the text grid; the orbit screen is its pixels through libchafa, with
// every cell that holds a character shown as that character, so that the header and the caption
// read as text. Keys are read into a queue whenever the terminal is looked at, so nothing typed
// is lost and Ctrl+C is seen during a long drawing; the drawing itself is shown at most about
// 30 times a second.

#include "screen/terminal/terminal_backend.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <variant>

#include "screen/input_queue.hpp"
#include "screen/redraw_pacer.hpp"
#include "screen/terminal/curses_terminal.hpp"
#include "screen/terminal/graphics_mode.hpp"
#include "screen/terminal/key_decode.hpp"
#include "screen/terminal/layout.hpp"
#include "screen/terminal/orbit_render.hpp"
#include "screen/terminal/terminal_guard.hpp"

namespace screen::terminal {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kSymbolInterval{33};
// An image in real pixels is hundreds of kilobytes of control sequences: fewer of them.
constexpr milliseconds kImageInterval{200};
// How long a wait blocks before it looks at the signals again.
constexpr int kWaitSlice_ms = 100;

class TerminalBackend final : public Backend {
  public:
    TerminalBackend(std::unique_ptr<CursesTerminal> terminal, GraphicsMode mode)
        : terminal_(std::move(terminal)),
          mode_(mode),
          pacer_(is_symbol_mode(mode) ? kSymbolInterval : kImageInterval) {}

    std::optional<End> refresh(const Frame& frame) override {
        if (pacer_.due()) {
            read_waiting();
            present(frame);
        }
        return reached_end();
    }

    Input wait_input(const Frame& frame) override {
        present(frame);
        pacer_.restart();
        for (;;) {
            if (const std::optional<End> end = reached_end()) {
                return *end;
            }
            if (std::optional<Input> input = input_.take()) {
                return *input;
            }
            read_for(kWaitSlice_ms, frame);
        }
    }

    std::optional<End> idle_until(const Frame& frame, Clock::time_point deadline) override {
        present(frame);
        for (Clock::time_point now = Clock::now(); now < deadline && !reached_end();
             now = Clock::now()) {
            const auto left = std::chrono::ceil<milliseconds>(deadline - now);
            read_for(static_cast<int>(std::min<milliseconds::rep>(left.count(), kWaitSlice_ms)),
                     frame);
        }
        pacer_.restart();
        return reached_end();
    }

    void finish(const Frame&) override { terminal_->close(); }

  private:
    // A stop signal (SIGINT, SIGTERM, SIGHUP) is taken as a break.
    std::optional<End> reached_end() {
        if (guard::stop_requested()) {
            input_.interrupt(End{EndReason::Break});
        }
        return input_.reached_end();
    }

    // Waits at most timeout_ms for a code, then takes every code waiting.
    void read_for(int timeout_ms, const Frame& frame) {
        handle(terminal_->read(timeout_ms));
        read_waiting();
        if (resized_) {
            present(frame);
        }
    }

    void read_waiting() {
        for (int code = terminal_->read(0); code >= 0; code = terminal_->read(0)) {
            handle(code);
        }
    }

    void handle(int code) {
        if (code < 0) {
            return;
        }
        const TerminalInput input = decode_key(code);
        if (const Key* key = std::get_if<Key>(&input)) {
            input_.push(*key);
        } else if (const End* end = std::get_if<End>(&input)) {
            input_.interrupt(*end);
        } else if (std::holds_alternative<ResizeKey>(input)) {
            resized_ = true;
        }
    }

    void present(const Frame& frame) {
        const bool pixel_picture = frame.graphics() && !is_symbol_mode(mode_);
        const Placement at =
            place(terminal_->lines(), terminal_->columns(), frame.rows(), pixel_picture);
        // Whatever was on the terminal is unknown after a resize, and an image in real pixels is
        // not known to ncurses at all: have it all drawn again then.
        const bool redraw = resized_ || (image_shown_ && !frame.graphics());
        if (redraw) {
            if (image_shown_) {
                terminal_->write_at(0, 0, render_->erase());
            }
            terminal_->invalidate();
            image_shown_ = false;
            shown_revision_ = 0;
        }
        resized_ = false;
        terminal_->blank();
        if (!at.fits) {
            terminal_->hide_cursor();
            terminal_->put_plain(
                0, 0,
                too_small_request(lines_needed(frame.rows(), pixel_picture), frame.graphics()));
            terminal_->present();
            image_shown_ = false;
            return;
        }
        if (frame.graphics()) {
            draw_graphics(frame, at);
        } else {
            draw_text(frame, at);
        }
    }

    void draw_text(const Frame& frame, const Placement& at) {
        for (int row = 0; row < frame.rows(); ++row) {
            terminal_->put(at.top + row, at.left, row_text(frame, row, nullptr), Ink::Text);
        }
        if (frame.cursor) {
            terminal_->show_cursor(at.top + frame.cursor->row - 1, at.left + frame.cursor->col - 1);
        } else {
            terminal_->hide_cursor();
        }
        terminal_->present();
    }

    void draw_graphics(const Frame& frame, const Placement& at) {
        terminal_->hide_cursor();
        if (!render_) {
            int width = 0;
            int height = 0;
            terminal_->cell_size_px(width, height);
            render_ = std::make_unique<OrbitRender>(mode_, width, height);
        }
        if (is_symbol_mode(mode_)) {
            const Symbols& symbols = render_->symbols(frame.pixels);
            for (int row = 0; row < frame.rows(); ++row) {
                terminal_->put(at.top + row, at.left, row_text(frame, row, &symbols),
                               Ink::Graphics);
            }
            terminal_->present();
            return;
        }
        terminal_->present();
        const std::string& image = render_->image(frame.pixels);
        if (!image_shown_ || render_->revision() != shown_revision_ || at.top != image_top_ ||
            at.left != image_left_) {
            terminal_->write_at(at.top, at.left, image);
            image_shown_ = true;
            shown_revision_ = render_->revision();
            image_top_ = at.top;
            image_left_ = at.left;
        }
    }

    // One row of the grid: its characters, and in graphics the symbols where no character stands.
    static std::u32string row_text(const Frame& frame, int row, const Symbols* symbols) {
        std::u32string text(kColumns, U' ');
        for (int col = 0; col < kColumns; ++col) {
            const char ch = frame.cells[row * kColumns + col];
            if (ch > ' ' && ch < '\x7F') {
                text[col] = static_cast<char32_t>(ch);
            } else if (symbols != nullptr) {
                text[col] = (*symbols)[row * kColumns + col];
            }
        }
        return text;
    }

    std::unique_ptr<CursesTerminal> terminal_;
    GraphicsMode mode_;
    RedrawPacer<> pacer_;
    InputQueue input_;
    bool resized_ = false;
    std::unique_ptr<OrbitRender> render_;
    bool image_shown_ = false;
    unsigned long shown_revision_ = 0;
    int image_top_ = 0;
    int image_left_ = 0;
};

}  // namespace

std::unique_ptr<Backend> open_terminal_backend(std::string& why) {
    std::optional<GraphicsMode> forced;
    if (const char* name = std::getenv(kGraphicsModeVariable); name != nullptr && *name != '\0') {
        forced = parse_graphics_mode(name);
        if (!forced) {
            why = std::string(kGraphicsModeVariable) + "='" + name +
                  "' is none of braille, blocks, ascii, sixels, kitty";
            return nullptr;
        }
    }
    std::unique_ptr<CursesTerminal> terminal = CursesTerminal::open(why);
    if (!terminal) {
        return nullptr;
    }
    const GraphicsMode mode = forced ? *forced : detect_graphics_mode(terminal->utf8());
    return std::make_unique<TerminalBackend>(std::move(terminal), mode);
}

}  // namespace screen::terminal
