#pragma once
// The text console, keyboard and graphics surface that the dialogue and the plot use, emulated in
// memory: an 80-column text grid drawn with an 8 x 16 font into 16-colour pixels, and a 640 x 480
// surface with a world window. It owns the frame; a Backend only shows it and supplies keys.
//
// Every output operation and every key read is a check point: once the backend's input has ended
// (a break, the terminal gone, the keys used up, a signal) it throws InputEnded. Rows and columns
// are counted from 1.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/backend.hpp"
#include "screen/frame.hpp"
#include "screen/key.hpp"
#include "screen/program_end.hpp"
#include "screen/world_window.hpp"

namespace screen {

class Screen {
  public:
    explicit Screen(Backend& backend);

    // Text grid
    void cls();                         // blank screen, cursor at row 1, column 1
    void locate(int row, int col);      // cursor to a row and a column
    void tab(int col);                  // blanks up to col, after a line break if already past it
    void print(std::string_view text);  // one item of text, no line end
    void print_number(double value);    // one number in the fixed number format, no line end
    void newline();                     // end the line; scrolls on the bottom row

    // Prints "? ", reads one line with echo and editing until Enter, moves to the next row and
    // returns what was typed (at most 255 characters).
    std::string read_line();
    // The dialogue refuses the line it read and will ask again; takes says what the prompt takes,
    // for the backend to say outside the screen (Backend::line_refused).
    void refused(std::string_view line, std::string_view takes);

    // Keyboard
    Key wait_key();  // blocks without spinning until a key arrives; no echo
    // Waits until the deadline without spinning; keys typed meanwhile stay for the next read, and
    // an end of the input is answered within 100 ms.
    void idle_until(Clock::time_point deadline);
    // The clock of idle_until's deadlines, which stands still while a drawing is paused.
    [[nodiscard]] Clock::time_point drawing_time() const { return backend_.drawing_time(); }

    // Graphics surface
    void enter_graphics();  // cleared 640 x 480, 80 x 30 grid, cursor at 1,1
    void leave_graphics();  // cleared 80 x 25 text screen, cursor at 1,1
    // World window with corners in either order; equal x or equal y values (as floats) are
    // refused with Fault 5.
    void window(float x1, float y1, float x2, float y2);
    // True when window() would accept these corners.
    [[nodiscard]] static bool window_accepts(float x1, float y1, float x2, float y2);
    void pset(double x, double y);             // one pixel of colour 15; off-surface is skipped
    void circle(double x, double y, float r);  // one-pixel outline, radius r world units along y
    // A plus sign in colour, its arms arm pixels long each way from the point's pixel; pixels off
    // the surface are skipped. With an outline colour, every pixel next to the plus (corners
    // included) is drawn in it first, so that the plus stands out from whatever is under it.
    void cross(double x, double y, int arm, std::uint8_t colour,
               std::optional<std::uint8_t> outline = std::nullopt);
    // Colours each pixel whose centre is inside (world coordinates, pixels without a window):
    // edge where one of its four neighbours on the surface is not inside, else fill. Returns
    // whether any pixel was inside.
    bool shade(const std::function<bool(double x, double y)>& inside, std::uint8_t fill,
               std::uint8_t edge);

    // Back to text mode and the fault report on a new line.
    void report_fault(const Fault& fault);

    [[nodiscard]] const Frame& frame() const;

  private:
    // A point's pixel, rounded but not limited to the surface (see WorldWindow).
    struct PixelPos {
        arith::Ext x_px;
        arith::Ext y_px;
    };
    [[nodiscard]] PixelPos pixel_of(double x, double y) const;

    void check();  // the cheap check point: lets the backend refresh, throws once input ended
    void set_mode(bool graphics);
    void clear();
    void emit(std::string_view item);  // one item, by the item rule, no check point
    void put_char(char ch);
    void line_break();
    void scroll();
    void paint_cell(int row, int col, char ch);
    void erase_last(std::string& line);
    [[nodiscard]] std::uint8_t text_colour() const;

    // A typed character: the cursor before it was echoed (perhaps a wrap waiting past column 80)
    // and the cell it went to, with the scroll count after the echo, so that erasing it restores
    // exactly the state before it, wherever the screen has scrolled since.
    struct Echo {
        CellPos before;
        CellPos cell;
        long scrolls;
    };

    Backend& backend_;
    Frame frame_;
    int row_ = 1;
    int col_ = 1;  // kColumns + 1 after the last column was written: the wrap waits for the next
                   // character, so a full row followed by a line end moves down only once
    std::optional<WorldWindow> window_;
    long scrolls_ = 0;
    std::vector<Echo> echoes_;
};

}  // namespace screen
