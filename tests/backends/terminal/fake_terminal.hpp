#pragma once
// A terminal in memory for the backend's tests: the cells as the last present() showed them, the
// cursor, every control sequence written, and the input as a script of reads, where an empty read
// is a pause that a waiting read sits out. Once the script is used up, nothing is waiting, and a
// read that would wait finds the input closed, so that no test can wait for ever.

#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "backends/terminal/terminal_device.hpp"

namespace backends::terminal {

class FakeTerminal final : public TerminalDevice {
  public:
    struct Write {
        int line;
        int column;
        std::string bytes;
    };

    struct State {
        TerminalSize size{40, 100};
        std::deque<Received> input;
        // The sizes the reads that report a resize bring, in turn: as in a real terminal, the
        // size changes for the backend only when it reads that it did.
        std::deque<TerminalSize> new_sizes;

        void resize(TerminalSize to) {
            new_sizes.push_back(to);
            input.push_back(Received{{}, true});
        }
        std::vector<std::u32string> shown;  // the lines on the terminal after the last present
        bool cursor_shown = false;
        int cursor_line = 0;
        int cursor_column = 0;
        std::vector<Write> writes;
        int presents = 0;
        int invalidations = 0;
        int reads = 0;
        bool closed = false;

        // The text shown on a line, trailing blanks kept.
        [[nodiscard]] std::u32string line(int index) const {
            return index < static_cast<int>(shown.size()) ? shown[index] : std::u32string();
        }
    };

    // The state lives with the test, so that it can be read after the backend took the device.
    explicit FakeTerminal(State& state) : state_(state) {}

    [[nodiscard]] TerminalSize size() const override { return state_.size; }
    [[nodiscard]] CellSize_px cell_size_px() const override { return {8, 16}; }

    Received read(int timeout_ms) override {
        ++state_.reads;
        if (state_.input.empty()) {
            // Nothing more is waiting; a wait for more would be for ever.
            return Received{{}, false, timeout_ms > 0};
        }
        const Received& next = state_.input.front();
        if (next.bytes.empty() && !next.resized && !next.closed) {
            // A pause: a look that does not wait finds nothing, one that waits sits it out.
            if (timeout_ms == 0) {
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
        }
        Received got = next;
        state_.input.pop_front();
        if (got.resized && !state_.new_sizes.empty()) {
            state_.size = state_.new_sizes.front();
            state_.new_sizes.pop_front();
        }
        return got;
    }

    void blank() override {
        drawing_.assign(state_.size.lines, std::u32string(state_.size.columns, U' '));
    }
    void put(int line, int column, std::u32string_view text, Ink) override {
        if (line < 0 || line >= static_cast<int>(drawing_.size())) {
            return;
        }
        std::u32string& row = drawing_[line];
        for (std::size_t i = 0; i < text.size() && column + i < row.size(); ++i) {
            row[column + i] = text[i];
        }
    }
    void show_cursor(int line, int column) override {
        cursor_shown_ = true;
        cursor_line_ = line;
        cursor_column_ = column;
    }
    void hide_cursor() override { cursor_shown_ = false; }
    void present() override {
        ++state_.presents;
        state_.shown = drawing_;
        state_.cursor_shown = cursor_shown_;
        state_.cursor_line = cursor_line_;
        state_.cursor_column = cursor_column_;
    }
    void invalidate() override { ++state_.invalidations; }
    void write_at(int line, int column, std::string_view bytes) override {
        state_.writes.push_back({line, column, std::string(bytes)});
    }
    void close() override { state_.closed = true; }

  private:
    State& state_;
    std::vector<std::u32string> drawing_;
    bool cursor_shown_ = false;
    int cursor_line_ = 0;
    int cursor_column_ = 0;
};

}  // namespace backends::terminal
