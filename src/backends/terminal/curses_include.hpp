#pragma once
// curses.h as this program includes it. ncurses names its terminal type "struct screen", which is
// the name of this program's namespace, so it is renamed on the way in; the library functions
// have C linkage and never see the name. Its function-like macros (refresh, move, erase, ...) are
// left out: they would rewrite member functions of the same names.

#define NCURSES_NOMACROS
#define screen ncurses_screen
#include <curses.h>
#undef screen
