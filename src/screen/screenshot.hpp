#pragma once
// A screenshot the user asks for: the shown screen, as the headless snapshot writes it, saved as
// a new file trajek-YYYYMMDD-HHMMSS.png ("-2", "-3", ... before the extension when that name is
// taken) in the trajek/ folder of the user's pictures folder: $XDG_PICTURES_DIR, else the one
// ~/.config/user-dirs.dirs names, else ~/Pictures; the current folder without a home.

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "screen/frame.hpp"

namespace screen {

struct ScreenshotError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Looks a variable up in the environment: its value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Saves the frame; returns the file's path. Throws ScreenshotError, and then leaves no file.
std::filesystem::path save_screenshot(const Frame& frame, const EnvironmentLookup& getenv);

}  // namespace screen
