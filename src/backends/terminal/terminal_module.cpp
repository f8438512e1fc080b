#include "backends/terminal/terminal_module.hpp"

const screen::BackendModule<decltype(screen::terminal::open_terminal_backend)>
    trajek_terminal_module{&screen::terminal::open_terminal_backend};
