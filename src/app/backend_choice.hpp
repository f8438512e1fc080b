#pragma once
// Which screen the program runs on. The window and terminal backends are opened through the
// functions handed in, so that the choice itself stays free of SDL and ncurses.

#include <functional>
#include <memory>
#include <string>

#include "app/command_line.hpp"
#include "screen/backend.hpp"

namespace app {

// Opens a backend, or returns nullptr and a one-line reason in why.
using BackendOpener = std::function<std::unique_ptr<screen::Backend>(std::string& why)>;

struct BackendOpeners {
    BackendOpener window;
    BackendOpener terminal;

    // The opener of a screen of kBackends that can fail.
    [[nodiscard]] const BackendOpener& of(BackendKind kind) const;
};

// Without a forced choice: the screens of kBackends in turn (the window where one can be opened,
// else the terminal where standard input and output are one). Returns nullptr and a one-line
// message when none can be had; the headless backend always can.
std::unique_ptr<screen::Backend> choose_backend(RunOptions& options, const BackendOpeners& openers,
                                                std::string& message);

}  // namespace app
