#pragma once
// The terminal as ncurses gives it: taken over on open (alternate screen, raw bytes, no echo) and
// given back on close, with the guard armed in between for the other ways out. curses.h comes in
// through curses_include.hpp, into curses_terminal.cpp alone; the rest of the backend sees only
// the device.

#include <memory>
#include <string>

#include "backends/terminal/terminal_device.hpp"

namespace backends::terminal {

// The character set of the locale the environment names (LC_ALL, LC_CTYPE, LANG), which the
// program takes on for its characters: "UTF-8", "ANSI_X3.4-1968", ...
std::string locale_charset();

class CursesTerminal final : public TerminalDevice {
  public:
    // Takes over the terminal on standard input and output; nullptr and a one-line reason in why
    // when they are not a usable terminal.
    static std::unique_ptr<CursesTerminal> open(std::string& why);
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    [[nodiscard]] bool utf8() const { return utf8_; }

    [[nodiscard]] TerminalSize size() const override;
    [[nodiscard]] CellSize_px cell_size_px() const override;
    Received read(int timeout_ms) override;
    void blank() override;
    void put(int line, int column, std::u32string_view text, Ink ink) override;
    void show_cursor(int line, int column) override;
    void hide_cursor() override;
    void present() override;
    void invalidate() override;
    void write_at(int line, int column, std::string_view bytes) override;
    void close() override;

  private:
    explicit CursesTerminal(void* screen, bool utf8);

    void* screen_;  // ncurses' SCREEN
    bool utf8_;
    bool open_ = true;
    bool cursor_visible_ = false;
};

}  // namespace backends::terminal
