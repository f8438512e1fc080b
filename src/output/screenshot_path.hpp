#pragma once
// Where a screenshot taken by the user goes: the trajek/ folder of the user's pictures folder, as
// the XDG user directories name it, under a new name of the local date and time to the
// millisecond.

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace output {

struct ScreenshotError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Looks a variable up in the environment: its value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The pictures folder that a user-dirs.dirs text names ("$HOME/..." or an absolute path, the last
// assignment counting), or nothing when it names none.
std::optional<std::filesystem::path> pictures_dir_from_user_dirs(std::string_view text,
                                                                 const std::filesystem::path& home);

// The folder screenshots go to: trajek/ in $XDG_PICTURES_DIR where that is an absolute path, else
// in the pictures folder of the user's user-dirs.dirs ($XDG_CONFIG_HOME where that is absolute,
// or ~/.config), else in ~/Pictures; the current folder when there is no home either.
std::filesystem::path screenshot_folder(const EnvironmentLookup& getenv);

// The moment a screenshot is taken: the local date and time, and the millisecond in that second.
struct ShotTime {
    std::tm local{};
    int millisecond = 0;
};

ShotTime shot_time(std::chrono::system_clock::time_point when);

// "trajek-YYYYMMDD-HHMMSS.mmm.png", with "_NN" after the milliseconds for NN > 1. Names sort as
// the times do, and the ones of one millisecond in the order they were taken.
std::string screenshot_name(const ShotTime& time, int counter);

// Creates the folder as needed and, in it, a new empty file under the first free name for that
// time, never one that exists; returns its path. Throws ScreenshotError.
std::filesystem::path create_screenshot_file(const std::filesystem::path& folder,
                                             const ShotTime& time);

}  // namespace output
