#pragma once
// A screenshot the user asks for: the shown screen, as the headless snapshot writes it, saved as
// a new file in the user's pictures folder.

#include <filesystem>

#include "output/screenshot_path.hpp"
#include "screen/frame.hpp"

namespace output {

// Saves the frame under a new name in screenshot_folder(getenv), named by the local time; returns
// the file's path. Throws ScreenshotError, and then leaves no file behind.
std::filesystem::path save_screenshot(const screen::Frame& frame, const EnvironmentLookup& getenv);

}  // namespace output
