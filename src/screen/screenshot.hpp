#pragma once
// A screenshot the user asks for: the shown screen, as the headless snapshot writes it, saved as
// a new file in the user's pictures folder.

#include <filesystem>

#include "screen/frame.hpp"
#include "screen/screenshot_path.hpp"

namespace screen {

// Saves the frame under a new name in screenshot_folder(getenv), named by the local time; returns
// the file's path. Throws ScreenshotError, and then leaves no file behind.
std::filesystem::path save_screenshot(const Frame& frame, const EnvironmentLookup& getenv);

}  // namespace screen
