#pragma once
// The terminal as ncurses gives it: taken over on open (alternate screen, raw keys, no echo) and
// given back on close, with the guard armed in between for the other ways out. curses.h comes in
// through curses_include.hpp, and only into the sources that call ncurses; this header keeps its
// macros out of the rest of the backend.

#include <memory>
#include <string>
#include <string_view>

namespace screen::terminal {

enum class Ink { Text, Graphics };  // light grey on black; bright white on black

class CursesTerminal {
  public:
    // Takes over the terminal on standard input and output; nullptr and a one-line reason in why
    // when they are not a usable terminal.
    static std::unique_ptr<CursesTerminal> open(std::string& why);
    ~CursesTerminal();
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    // Gives the terminal back as it was; later calls do nothing.
    void close();

    [[nodiscard]] bool utf8() const { return utf8_; }
    [[nodiscard]] int lines() const;
    [[nodiscard]] int columns() const;
    // The size of one cell in real pixels, when the terminal tells it; else 8 x 16.
    void cell_size_px(int& width, int& height) const;

    // One code of input, as wgetch gives it, waiting at most timeout_ms (0: not at all);
    // -1 when nothing came.
    int read(int timeout_ms);

    // Drawing, shown by present(): start from a blank screen, put text, place the cursor.
    void blank();
    void put(int line, int column, std::u32string_view text, Ink ink);
    void put_plain(int line, int column, std::string_view text);
    void show_cursor(int line, int column);
    void hide_cursor();
    void present();
    // Forgets what the screen shows, so that present() draws all of it again.
    void invalidate();

    // Writes control sequences around ncurses, after present(): an image at a cell; ncurses'
    // idea of the cursor position is put back afterwards.
    void write_at(int line, int column, std::string_view sequence);

  private:
    explicit CursesTerminal(void* screen, bool utf8);

    void* screen_;  // ncurses' SCREEN
    bool utf8_;
    bool open_ = true;
    bool cursor_visible_ = false;
};

}  // namespace screen::terminal
