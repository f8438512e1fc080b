#include "backends/terminal/curses_terminal.hpp"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "backends/terminal/curses_include.hpp"
#include "backends/terminal/terminal_guard.hpp"
#include "output/printable.hpp"
#include "screen/frame.hpp"

namespace backends::terminal {

using screen::kCellHeight_px;
using screen::kCellWidth_px;

namespace {

constexpr std::size_t kReadChunk = 512;
constexpr short kTextPair = 1;
constexpr short kGraphicsPair = 2;
constexpr short kBrightWhite = 15;

std::string capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
        return {};
    }
    return value;
}

SCREEN* as_screen(void* screen) {
    return static_cast<SCREEN*>(screen);
}

// A change of size is only noted here; read() takes it up. Installed without SA_RESTART, so that
// a wait in poll() ends at once.
volatile std::sig_atomic_t g_resized = 0;
struct sigaction g_previous_winch {};

extern "C" void on_resize(int) {
    g_resized = 1;
}

// Replaces ncurses' own handler, which only its wgetch would take up.
void watch_resizes() {
    struct sigaction action {};
    action.sa_handler = on_resize;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
}

}  // namespace

std::string locale_charset() {
    // The character set only: numbers must keep printing with a point in every locale.
    std::setlocale(LC_CTYPE, "");
    return nl_langinfo(CODESET);
}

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
    const bool utf8 = locale_charset() == "UTF-8";
    guard::save_modes();
    sigaction(SIGWINCH, nullptr, &g_previous_winch);
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        why = "the terminal type '" + output::printable(term) + "' is not known";
        return nullptr;
    }
    set_term(screen);
    if (capability("cup").empty()) {
        endwin();
        delscreen(screen);
        why = "the terminal type '" + output::printable(term) + "' cannot place the cursor";
        return nullptr;
    }
    // Keys come as the bytes the terminal sends, decoded by the backend; keypad mode stays off.
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // A screen update is never cut short because keys are waiting.
    typeahead(-1);
    curs_set(0);
    if (has_colors()) {
        start_color();
        init_pair(kTextPair, COLOR_WHITE, COLOR_BLACK);
        init_pair(kGraphicsPair, COLORS >= 16 ? kBrightWhite : COLOR_WHITE, COLOR_BLACK);
    }
    guard::arm(capability("sgr0") + capability("cnorm") + capability("rmcup"));
    watch_resizes();
    return std::unique_ptr<CursesTerminal>(new CursesTerminal(screen, utf8));
}

CursesTerminal::CursesTerminal(void* screen, bool utf8) : screen_(screen), utf8_(utf8) {}

CursesTerminal::~CursesTerminal() {
    close();
}

void CursesTerminal::close() {
    if (!open_) {
        return;
    }
    open_ = false;
    sigaction(SIGWINCH, &g_previous_winch, nullptr);
    curs_set(1);
    endwin();
    delscreen(as_screen(screen_));
    guard::disarm();
}

TerminalSize CursesTerminal::size() const {
    return {LINES, COLS};
}

CellSize_px CursesTerminal::cell_size_px() const {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
        size.ws_xpixel >= size.ws_col && size.ws_ypixel >= size.ws_row) {
        return {size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
    }
    return {kCellWidth_px, kCellHeight_px};
}

Received CursesTerminal::read(int timeout_ms) {
    Received got;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // Interrupted by a signal (a resize, a stop), poll returns at once with nothing.
    if (poll(&input, 1, timeout_ms) > 0) {
        if ((input.revents & POLLIN) != 0) {
            std::array<char, kReadChunk> buffer{};
            const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
            if (count > 0) {
                got.bytes.assign(buffer.data(), static_cast<std::size_t>(count));
            } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
                // End of file or EIO: the terminal is gone (hung up without a signal to us).
                got.closed = true;
            }
        } else {
            got.closed = (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        }
    }
    if (g_resized != 0) {
        g_resized = 0;
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
            resizeterm(size.ws_row, size.ws_col);
        }
        got.resized = true;
    }
    return got;
}

void CursesTerminal::blank() {
    werase(stdscr);
}

void CursesTerminal::put(int line, int column, std::u32string_view text, Ink ink) {
    const short pair = ink == Ink::Text ? kTextPair : kGraphicsPair;
    // Without 16 colours, bright white is white in bold.
    const attr_t attributes = ink == Ink::Graphics && COLORS < 16 ? A_BOLD : A_NORMAL;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::array<wchar_t, 2> glyph{static_cast<wchar_t>(text[i]), L'\0'};
        cchar_t cell{};
        setcchar(&cell, glyph.data(), attributes, has_colors() ? pair : 0, nullptr);
        // The bottom right cell of the terminal reports an error but is drawn; a cell past the
        // right edge is not drawn at all.
        mvwadd_wch(stdscr, line, column + static_cast<int>(i), &cell);
    }
}

void CursesTerminal::show_cursor(int line, int column) {
    wmove(stdscr, line, column);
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
    clearok(curscr, TRUE);
}

void CursesTerminal::write_at(int line, int column, std::string_view bytes) {
    const std::string cup = capability("cup");
    std::fputs(tparm(cup.c_str(), line, column), stdout);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fputs(tparm(cup.c_str(), getcury(curscr), getcurx(curscr)), stdout);
    std::fflush(stdout);
}

}  // namespace backends::terminal
