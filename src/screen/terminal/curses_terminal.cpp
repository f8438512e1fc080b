/*
 * Takes over the terminal through ncurses, draws on it and gives it back. Opening checks the
 * terminal, starts ncurses, sets the input modes and arms the guard last. The drawing calls change
 * only ncurses' own window until present() sends the differences. Control sequences that ncurses
 * does not know about go straight to standard output, so they have to follow present(). Closing
 * happens once, either on request or from the destructor.
 */
#include "screen/terminal/curses_terminal.hpp"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "screen/frame.hpp"
#include "screen/terminal/curses_include.hpp"
#include "screen/terminal/terminal_guard.hpp"

namespace screen::terminal {

namespace {

// Esc is a key of its own here; the terminal sends the bytes of a function key together, so a
// short wait tells the two apart.
constexpr int kEscDelay_ms = 25;
// Pair 0 is ncurses' fixed default pair, so the pairs defined here start at 1.
constexpr short kTextPair = 1;
constexpr short kGraphicsPair = 2;
constexpr short kBrightWhite = 15;

std::string capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    // tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
    // capability. Both become an empty string, which can be tested or joined without further
    // checks.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
        return {};
    }
    return value;
}

SCREEN* as_screen(void* screen) {
    return static_cast<SCREEN*>(screen);
}

}  // namespace

std::unique_ptr<CursesTerminal> CursesTerminal::open(std::string& why) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        why = "standard input and output are not a terminal";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        why = "TERM is not set";
        return nullptr;
    }
    // The character set only: numbers must keep printing with a point in every locale.
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // This has to precede newterm, which may already change the terminal's modes.
    guard::save_modes();
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        why = std::string("the terminal type '") + term + "' is not known";
        return nullptr;
    }
    set_term(screen);
    if (capability("cup").empty()) {
        // No CursesTerminal exists yet whose destructor would clean up, so the screen is ended and
        // freed here.
        endwin();
        delscreen(screen);
        why = std::string("the terminal type '") + term + "' cannot place the cursor";
        return nullptr;
    }
    // Raw mode delivers Ctrl+C as a byte for decode_key, and nonl() below lets Enter arrive as a
    // carriage return.
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(kEscDelay_ms);
    curs_set(0);
    if (has_colors()) {
        start_color();
        init_pair(kTextPair, COLOR_WHITE, COLOR_BLACK);
        // Colour 15 exists only from 16 colours up; below that, put() adds bold to plain white.
        init_pair(kGraphicsPair, COLORS >= 16 ? kBrightWhite : COLOR_WHITE, COLOR_BLACK);
    }
    // The capabilities are looked up after set_term because tigetstr reads the current terminal.
    // They reset the attributes, show the cursor, leave keypad mode and leave the alternate
    // screen.
    guard::arm(capability("sgr0") + capability("cnorm") + capability("rmkx") + capability("rmcup"));
    return std::unique_ptr<CursesTerminal>(new CursesTerminal(screen, utf8));
}

CursesTerminal::CursesTerminal(void* screen, bool utf8) : screen_(screen), utf8_(utf8) {}

CursesTerminal::~CursesTerminal() {
    close();
}

void CursesTerminal::close() {
    // The destructor calls this again after an explicit close; without the flag the screen would
    // be freed twice.
    if (!open_) {
        return;
    }
    open_ = false;
    curs_set(1);
    endwin();
    delscreen(as_screen(screen_));
    guard::disarm();
}

int CursesTerminal::lines() const {
    return LINES;
}

int CursesTerminal::columns() const {
    return COLS;
}

void CursesTerminal::cell_size_px(int& width, int& height) const {
    winsize size{};
    width = kCellWidth_px;
    height = kCellHeight_px;
    // Some terminals report zero pixels. The tests keep both quotients at 1 or more: 1280 pixels
    // over 160 columns give a width of 8.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
        size.ws_xpixel >= size.ws_col && size.ws_ypixel >= size.ws_row) {
        width = size.ws_xpixel / size.ws_col;
        height = size.ws_ypixel / size.ws_row;
    }
}

int CursesTerminal::read(int timeout_ms) {
    wtimeout(stdscr, timeout_ms);
    const int code = wgetch(stdscr);
    return code == ERR ? -1 : code;
}

void CursesTerminal::blank() {
    werase(stdscr);
}

void CursesTerminal::put(int line, int column, std::u32string_view text, Ink ink) {
    const short pair = ink == Ink::Text ? kTextPair : kGraphicsPair;
    // Without 16 colours, bright white is white in bold.
    const attr_t attributes = ink == Ink::Graphics && COLORS < 16 ? A_BOLD : A_NORMAL;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // setcchar takes a terminated wide string, so each character gets a terminator of its own.
        std::array<wchar_t, 2> glyph{static_cast<wchar_t>(text[i]), L'\0'};
        cchar_t cell{};
        setcchar(&cell, glyph.data(), attributes, has_colors() ? pair : 0, nullptr);
        // The bottom right cell of the terminal reports an error but is drawn.
        mvwadd_wch(stdscr, line, column + static_cast<int>(i), &cell);
    }
}

void CursesTerminal::put_plain(int line, int column, std::string_view text) {
    // The length limits the text to the rest of the line, and a column at or past COLS gives 0. It
    // is also needed because a string_view need not end in a null character.
    mvwaddnstr(
        stdscr, line, column, text.data(),
        static_cast<int>(std::min<std::size_t>(text.size(), COLS > column ? COLS - column : 0)));
}

void CursesTerminal::show_cursor(int line, int column) {
    wmove(stdscr, line, column);
    // With leaveok off, a refresh puts the real cursor at the position set by wmove; hide_cursor()
    // turns it on, as the position no longer matters.
    leaveok(stdscr, FALSE);
    if (!cursor_visible_) {
        curs_set(1);
        cursor_visible_ = true;
    }
}

void CursesTerminal::hide_cursor() {
    leaveok(stdscr, TRUE);
    if (cursor_visible_) {
        curs_set(0);
        cursor_visible_ = false;
    }
}

void CursesTerminal::present() {
    wnoutrefresh(stdscr);
    doupdate();
}

void CursesTerminal::invalidate() {
    // curscr is ncurses' record of what the terminal shows; marking it makes the next refresh
    // clear and repaint everything.
    clearok(curscr, TRUE);
}

void CursesTerminal::write_at(int line, int column, std::string_view sequence) {
    const std::string cup = capability("cup");
    // Each tparm result is written out before the next call, which may reuse the same buffer.
    std::fputs(tparm(cup.c_str(), line, column), stdout);
    std::fwrite(sequence.data(), 1, sequence.size(), stdout);
    std::fputs(tparm(cup.c_str(), getcury(curscr), getcurx(curscr)), stdout);
    std::fflush(stdout);
}

}  // namespace screen::terminal
