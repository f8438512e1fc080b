#pragma once
// The interactive screens a build of the program can open: the window and the terminal in the
// native program, none under node, where only the headless mode runs.

#include <functional>

#include "app/backend_choice.hpp"
#include "app/command_line.hpp"

namespace app {

// keep_outputs is what to keep (the trace so far) when a screen is lost and the process must end
// at once.
BackendOpeners screen_openers(const RunOptions& options, std::function<void()> keep_outputs);

}  // namespace app
