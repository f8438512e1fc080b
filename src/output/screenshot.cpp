#include "output/screenshot.hpp"

#include <chrono>
#include <system_error>

#include "output/png_writer.hpp"

namespace output {

std::filesystem::path save_screenshot(const screen::Frame& frame, const EnvironmentLookup& getenv) {
    // The empty file holds the name while the picture is written.
    const std::filesystem::path path = create_screenshot_file(
        screenshot_folder(getenv), shot_time(std::chrono::system_clock::now()));
    try {
        write_png(frame, path.string());
    } catch (const OutputError& error) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw ScreenshotError(error.what());
    }
    return path;
}

}  // namespace output
