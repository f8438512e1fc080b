#pragma once
// The interactive screens a build of the program can open: the window and the terminal in the
// native program, none under node, where only the headless mode runs.

#include <functional>

#include "app/backend_choice.hpp"
#include "app/command_line.hpp"
#include "records/drawing_progress.hpp"

namespace app {

// keep_outputs is what to keep (the trace so far) when a screen is lost and the process must end
// at once; the window's gestures make their keys from the drawings' progress.
BackendOpeners screen_openers(const RunOptions& options, std::function<void()> keep_outputs,
                              const records::DrawingProgress& progress);

}  // namespace app
