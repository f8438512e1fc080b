/*
 * Exports the function that opens the terminal backend.
 */
#include "backends/terminal/terminal_module.hpp"

// The header's extern "C" declaration gives this const external linkage.
const screen::BackendModule<decltype(backends::terminal::open_terminal_backend)>
    trajek_terminal_module{&backends::terminal::open_terminal_backend};
