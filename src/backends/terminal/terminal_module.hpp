#pragma once
// The terminal backend as a module of the program (trajek-terminal.so): ncurses and libchafa
// are loaded only with it.

#include "backends/terminal/terminal_backend.hpp"
#include "screen/backend_module.hpp"

extern "C" [[gnu::visibility(
    "default")]] const screen::BackendModule<decltype(backends::terminal::open_terminal_backend)>
    trajek_terminal_module;
