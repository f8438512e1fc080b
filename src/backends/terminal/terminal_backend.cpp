#include "backends/terminal/terminal_backend.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "backends/terminal/curses_terminal.hpp"
#include "backends/terminal/graphics_query.hpp"
#include "backends/terminal/layout.hpp"
#include "backends/terminal/terminal_guard.hpp"
#include "output/printable.hpp"
#include "output/screenshot.hpp"

namespace backends::terminal {

using screen::End;
using screen::EndReason;
using screen::kColumns;
using screen::Key;
using screen::saved_notice;

namespace {

using std::chrono::milliseconds;

// How long a wait blocks before the message's time is looked at again.
constexpr milliseconds kWaitSlice{100};
// Esc is a key of its own; a terminal sends the bytes of a sequence together, so this much
// silence after an Esc tells the two apart.
constexpr milliseconds kEscapeWait{25};
// How long the terminal has to answer whether it shows pictures.
constexpr milliseconds kQueryTimeout{100};
// On the line below the screen while a drawing is paused.
const std::string kPausedLine = "paused: Ctrl+S goes on";

std::u32string widen(std::string_view text) {
    return {text.begin(), text.end()};
}

// One row of the grid: its characters, and in graphics the symbols where no character stands.
std::u32string row_text(const Frame& frame, int row, const Symbols* symbols) {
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

}  // namespace

milliseconds redraw_interval(GraphicsMode mode) {
    return is_symbol_mode(mode) ? milliseconds{33} : milliseconds{200};
}

TerminalBackend::TerminalBackend(std::unique_ptr<TerminalDevice> device, GraphicsMode mode,
                                 std::string_view typed_ahead, std::optional<milliseconds> interval)
    : InteractiveBackend({interval.value_or(redraw_interval(mode)), kWaitSlice}),
      device_(std::move(device)),
      mode_(mode) {
    take(Received{std::string(typed_ahead)}, nullptr);
}

void TerminalBackend::finish(const Frame&) {
    device_->close();
}

void TerminalBackend::poll(const Frame& frame, std::optional<milliseconds> timeout) {
    read_input(wait_ms(timeout), frame);
}

int TerminalBackend::wait_ms(std::optional<milliseconds> timeout) const {
    if (!decoder_.pending()) {
        return timeout ? static_cast<int>(timeout->count()) : -1;
    }
    const auto left = std::chrono::ceil<milliseconds>(last_byte_ + kEscapeWait - Clock::now());
    const milliseconds wait = std::max(left, milliseconds{0});
    return static_cast<int>(timeout ? std::min(wait, *timeout).count() : wait.count());
}

void TerminalBackend::read_input(int timeout_ms, const Frame& frame) {
    for (Received got = device_->read(timeout_ms);; got = device_->read(0)) {
        const bool more = !got.bytes.empty() && !got.closed;
        take(got, &frame);
        if (!more) {
            break;
        }
    }
    if (decoder_.pending() && Clock::now() - last_byte_ >= kEscapeWait) {
        if (const std::optional<TerminalInput> input = decoder_.expire()) {
            handle(*input, &frame);
        }
    }
    bool redraw = resized_;
    if (message_.expire(Clock::now())) {
        redraw = true;
    }
    if (redraw) {
        present(frame);
    }
}

void TerminalBackend::take(const Received& got, const Frame* frame) {
    if (!got.bytes.empty()) {
        last_byte_ = Clock::now();
    }
    for (const char byte : got.bytes) {
        if (const std::optional<TerminalInput> input =
                decoder_.feed(static_cast<unsigned char>(byte))) {
            handle(*input, frame);
        }
    }
    resized_ = resized_ || got.resized;
    // Nobody is left to see the rest, or to type: like a break, it ends the program now.
    if (got.closed) {
        queue().interrupt(End{EndReason::InputClosed});
    }
}

void TerminalBackend::handle(const TerminalInput& input, const Frame* frame) {
    if (const Key* key = std::get_if<Key>(&input)) {
        queue().push(*key);
    } else if (const End* end = std::get_if<End>(&input)) {
        // A break does not wait behind the keys typed ahead.
        queue().interrupt(*end);
    } else if (std::holds_alternative<ScreenshotKey>(input) && frame != nullptr) {
        save_screenshot(*frame);
    } else if (std::holds_alternative<PauseKey>(input)) {
        toggle_pause();
    }
}

void TerminalBackend::save_screenshot(const Frame& frame) {
    try {
        const std::filesystem::path path =
            output::save_screenshot(frame, [](const char* name) { return std::getenv(name); });
        message_.show(saved_notice(output::printable(path.string())), Clock::now());
    } catch (const output::ScreenshotError& error) {
        message_.show(error.what(), Clock::now());
    }
    present(frame);
}

void TerminalBackend::present(const Frame& frame) {
    const bool pixel_picture = frame.graphics() && !is_symbol_mode(mode_);
    const TerminalSize size = device_->size();
    const Placement at = place(size.lines, size.columns, frame.rows(), pixel_picture);
    // Whatever was on the terminal is unknown after a resize, and a picture in the terminal's
    // pixels is not known to the device's drawing at all: have it all drawn again then.
    if (resized_ || (image_ && (!frame.graphics() || !at.fits))) {
        if (image_) {
            device_->write_at(0, 0, render_->erase());
            image_.reset();
        }
        device_->invalidate();
    }
    resized_ = false;
    device_->blank();
    if (!at.fits) {
        draw_notice(frame, pixel_picture);
        device_->present();
        return;
    }
    if (frame.graphics()) {
        draw_graphics(frame, at.top, at.left);
    } else {
        draw_text(frame, at.top, at.left);
    }
    draw_message(at.top + lines_needed(frame.rows(), pixel_picture));
    device_->present();
    if (pixel_picture) {
        write_image(frame, at.top, at.left);
    }
}

void TerminalBackend::draw_notice(const Frame& frame, bool pixel_picture) {
    const TerminalSize size = device_->size();
    const std::vector<std::string> lines =
        wrap(too_small_request(lines_needed(frame.rows(), pixel_picture), frame.graphics()),
             size.columns, size.lines);
    device_->hide_cursor();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        device_->put(static_cast<int>(i), 0, widen(lines[i]), Ink::Text);
    }
}

void TerminalBackend::draw_text(const Frame& frame, int top, int left) {
    for (int row = 0; row < frame.rows(); ++row) {
        device_->put(top + row, left, row_text(frame, row, nullptr), Ink::Text);
    }
    if (frame.cursor) {
        device_->show_cursor(top + frame.cursor->row - 1, left + frame.cursor->col - 1);
    } else {
        device_->hide_cursor();
    }
}

void TerminalBackend::draw_graphics(const Frame& frame, int top, int left) {
    device_->hide_cursor();
    if (!render_) {
        const CellSize_px cell = device_->cell_size_px();
        render_ = std::make_unique<OrbitRender>(mode_, cell.width, cell.height);
    }
    if (is_symbol_mode(mode_)) {
        const Symbols& symbols = render_->symbols(frame.pixels);
        for (int row = 0; row < frame.rows(); ++row) {
            device_->put(top + row, left, row_text(frame, row, &symbols), Ink::Graphics);
        }
    }
}

void TerminalBackend::draw_message(int first_free_line) {
    const int line = device_->size().lines - 1;
    // A notice of the moment goes over the word that the drawing is paused.
    const std::string& text = message_.text().empty() && paused() ? kPausedLine : message_.text();
    if (!text.empty() && line >= first_free_line) {
        device_->put(line, 0, widen(text), Ink::Text);
    }
}

void TerminalBackend::write_image(const Frame& frame, int top, int left) {
    const std::string& image = render_->image(frame.pixels);
    const ShownImage now{render_->revision(), top, left};
    if (image_ != now) {
        device_->write_at(top, left, image);
        image_ = now;
    }
}

namespace {

// The mode TRAJEK_TERMINAL_GRAPHICS forces, if any; false, with the reason in why, when it names
// no mode or one that the locale cannot show. A forced mode is never swapped for another: the
// variable is there for terminals that answer wrongly and for repeatable runs.
bool forced_graphics_mode(std::optional<GraphicsMode>& forced, std::string& why) {
    const char* name = std::getenv(kGraphicsModeVariable);
    if (name == nullptr || *name == '\0') {
        return true;
    }
    forced = parse_graphics_mode(name);
    if (!forced) {
        why = std::string(kGraphicsModeVariable) + "='" + output::printable(name) +
              "' is none of braille, blocks, ascii, sixels, kitty";
        return false;
    }
    if (const std::string charset = locale_charset(); needs_utf8(*forced) && charset != "UTF-8") {
        why = std::string(kGraphicsModeVariable) + "=" + name + " needs a UTF-8 locale, not " +
              output::printable(charset) + " (ascii needs none)";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Backend> open_terminal_backend(std::string& why) {
    std::optional<GraphicsMode> forced;
    if (!forced_graphics_mode(forced, why)) {
        return nullptr;
    }
    std::unique_ptr<CursesTerminal> terminal = CursesTerminal::open(why);
    if (!terminal) {
        return nullptr;
    }
    if (forced) {
        return std::make_unique<TerminalBackend>(std::move(terminal), *forced);
    }
    // Asked before the first screen; keys typed meanwhile come with the replies and are kept.
    const GraphicsReplies replies = ask_graphics(*terminal, kQueryTimeout);
    const GraphicsMode mode = choose_graphics_mode(replies, terminal->utf8());
    return std::make_unique<TerminalBackend>(std::move(terminal), mode, replies.other);
}

}  // namespace backends::terminal
