#pragma once
// The window backend as a module of the program (trajek-window.so): the SDL libraries are
// loaded only with it.

#include "backends/window/window_backend.hpp"
#include "screen/backend_module.hpp"

extern "C" [[gnu::visibility(
    "default")]] const screen::BackendModule<decltype(backends::window::open_window_backend)>
    trajek_window_module;
