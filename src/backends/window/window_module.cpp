#include "backends/window/window_module.hpp"

const screen::BackendModule<decltype(screen::window::open_window_backend)> trajek_window_module{
    &screen::window::open_window_backend};
