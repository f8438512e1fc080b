#include "backends/terminal/terminal_backend.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "backends/terminal/curses_terminal.hpp"
#include "backends/terminal/graphics_query.hpp"
#include "backends/terminal/layout.hpp"
#include "backends/terminal/terminal_guard.hpp"
#include "output/screenshot.hpp"

namespace screen::terminal {

namespace {

using std::chrono::milliseconds;

// How long a wait blocks before it looks at the signals again.
constexpr int kWaitSlice_ms = 100;
// Esc is a key of its own; a terminal sends the bytes of a sequence together, so this much
// silence after an Esc tells the two apart.
constexpr milliseconds kEscapeWait{25};
// How long the terminal has to answer whether it shows pictures.
constexpr milliseconds kQueryTimeout{100};
// How long a message for the user stays.
constexpr milliseconds kMessageTime{2000};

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
    : device_(std::move(device)), mode_(mode), pacer_(interval.value_or(redraw_interval(mode))) {
    take(Received{std::string(typed_ahead)}, nullptr);
}

std::optional<End> TerminalBackend::refresh(const Frame& frame) {
    if (pacer_.due()) {
        read_input(0, frame);
        present(frame);
    }
    return reached_end();
}

Input TerminalBackend::wait_input(const Frame& frame) {
    present(frame);
    pacer_.restart();
    for (;;) {
        reached_end();
        if (std::optional<Input> input = input_.take()) {
            return *input;
        }
        read_input(wait_ms(Clock::now() + milliseconds(kWaitSlice_ms)), frame);
    }
}

std::optional<End> TerminalBackend::idle_until(const Frame& frame, Clock::time_point deadline) {
    present(frame);
    while (Clock::now() < deadline && !reached_end()) {
        read_input(wait_ms(std::min(deadline, Clock::now() + milliseconds(kWaitSlice_ms))), frame);
    }
    pacer_.restart();
    return reached_end();
}

void TerminalBackend::finish(const Frame&) {
    device_->close();
}

std::optional<End> TerminalBackend::reached_end() {
    if (const int signal_number = guard::termination_signal(); signal_number != 0) {
        input_.interrupt(End{EndReason::Signal, signal_number});
    }
    return input_.reached_end();
}

int TerminalBackend::wait_ms(Clock::time_point deadline) const {
    if (decoder_.pending()) {
        deadline = std::min(deadline, last_byte_ + kEscapeWait);
    }
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<milliseconds::rep>(left.count(), 0));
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
    if (!message_.empty() && Clock::now() >= message_until_) {
        message_.clear();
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
        input_.interrupt(End{EndReason::InputClosed});
    }
}

void TerminalBackend::handle(const TerminalInput& input, const Frame* frame) {
    if (const Key* key = std::get_if<Key>(&input)) {
        input_.push(*key);
    } else if (const End* end = std::get_if<End>(&input)) {
        // A break does not wait behind the keys typed ahead.
        input_.interrupt(*end);
    } else if (std::holds_alternative<ScreenshotKey>(input) && frame != nullptr) {
        save_screenshot(*frame);
    }
}

void TerminalBackend::save_screenshot(const Frame& frame) {
    try {
        const std::filesystem::path path =
            output::save_screenshot(frame, [](const char* name) { return std::getenv(name); });
        message_ = "saved " + path.string();
    } catch (const output::ScreenshotError& error) {
        message_ = error.what();
    }
    message_until_ = Clock::now() + kMessageTime;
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
    if (!message_.empty() && line >= first_free_line) {
        device_->put(line, 0, widen(message_), Ink::Text);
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
    if (forced) {
        return std::make_unique<TerminalBackend>(std::move(terminal), *forced);
    }
    // Asked before the first screen; keys typed meanwhile come with the replies and are kept.
    const GraphicsReplies replies = ask_graphics(*terminal, kQueryTimeout);
    const GraphicsMode mode = choose_graphics_mode(replies, terminal->utf8());
    return std::make_unique<TerminalBackend>(std::move(terminal), mode, replies.other);
}

}  // namespace screen::terminal
