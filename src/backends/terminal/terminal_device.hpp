#pragma once
// What the terminal backend needs of a terminal: its size, cells to draw and show, control
// sequences written at a place, and the bytes the terminal sends. ncurses is one (curses_terminal);
// the tests use one in memory.

#include <string>
#include <string_view>

namespace backends::terminal {

enum class Ink { Text, Graphics };  // light grey on black; bright white on black

struct TerminalSize {
    int lines = 0;
    int columns = 0;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

struct CellSize_px {
    int width = 0;
    int height = 0;
};

// What one read brought: the bytes the terminal sent, whether its size changed meanwhile, and
// whether its input has ended for good (hung up, closed).
struct Received {
    std::string bytes;
    bool resized = false;
    bool closed = false;
};

class TerminalDevice {
  public:
    virtual ~TerminalDevice() = default;

    [[nodiscard]] virtual TerminalSize size() const = 0;
    // The size of one cell in real pixels, where the terminal tells it; else 8 x 16.
    [[nodiscard]] virtual CellSize_px cell_size_px() const = 0;

    // Waits at most timeout_ms (0: not at all) for bytes, a change of size or the end of the input.
    virtual Received read(int timeout_ms) = 0;

    // Drawing, shown by present(): start from a blank screen, put text (cut at the right edge),
    // place or hide the cursor.
    virtual void blank() = 0;
    virtual void put(int line, int column, std::u32string_view text, Ink ink) = 0;
    virtual void show_cursor(int line, int column) = 0;
    virtual void hide_cursor() = 0;
    virtual void present() = 0;
    // Forgets what the terminal shows, so that present() draws all of it again.
    virtual void invalidate() = 0;

    // Writes control sequences (an image, a query) at a cell, after present(); the cursor is put
    // back where the drawing left it.
    virtual void write_at(int line, int column, std::string_view bytes) = 0;

    // Gives the terminal back as it was; later calls do nothing.
    virtual void close() = 0;
};

}  // namespace backends::terminal
