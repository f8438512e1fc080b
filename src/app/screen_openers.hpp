#pragma once
// The interactive screens a build of the program can open: the window and the terminal in the
// native program, none under node, where only the headless mode runs.

#include "app/backend_choice.hpp"
#include "app/command_line.hpp"

namespace app {

BackendOpeners screen_openers(const RunOptions& options);

}  // namespace app
