#include "output/screenshot.hpp"

#include <ctime>
#include <system_error>

#include "output/png_writer.hpp"

namespace output {

std::filesystem::path save_screenshot(const screen::Frame& frame, const EnvironmentLookup& getenv) {
    const std::time_t now = std::time(nullptr);
    std::tm local_time{};
    localtime_r(&now, &local_time);
    // The empty file holds the name while the picture is written.
    const std::filesystem::path path =
        create_screenshot_file(screenshot_folder(getenv), local_time);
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
