/*
 * Defines the module object; the header's extern declaration gives this const external linkage.
 */
#include "backends/window/window_module.hpp"

const screen::BackendModule<decltype(backends::window::open_window_backend)> trajek_window_module{
    &backends::window::open_window_backend};
