/*
 * Writes a frame as a PNG under a new name in a pictures folder found through the environment. The
 * folder is worked out first, then an empty file is created to claim a name, and only then is the
 * picture written to that path. If writing fails, the claimed file is removed, and the caller sees
 * a ScreenshotError.
 */
#include "screen/screenshot.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "screen/png_writer.hpp"

namespace screen {
namespace {

namespace fs = std::filesystem;

// More screenshots in one second than keys can be pressed: past it, something else takes the names.
constexpr int kMaxCounter = 1000;

// An unset variable comes back as an empty string, so the callers treat unset and empty alike.
std::string value_of(const EnvironmentLookup& getenv, const char* name) {
    const char* value = getenv(name);
    return value != nullptr ? value : "";
}

// The pictures folder in a user-dirs.dirs file: its XDG_PICTURES_DIR="$HOME/..." or "/..." line.
std::optional<fs::path> pictures_in_user_dirs(const fs::path& file, const fs::path& home) {
    std::ifstream in(file);
    std::optional<fs::path> found;
    // The loop goes on after a match, so the last usable line in the file wins.
    for (std::string line; std::getline(in, line);) {
        const std::string prefix = "XDG_PICTURES_DIR=\"";
        // The size test demands a closing quote besides the opening one. A line that is only the
        // 18-character prefix also ends in a quote, and the length computed below, 18 - 18 - 1,
        // would wrap around.
        if (!line.starts_with(prefix) || line.size() < prefix.size() + 1 || line.back() != '"') {
            continue;
        }
        const std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.starts_with("$HOME/") && !home.empty()) {
            // Dropping the six characters of "$HOME/" leaves a relative path; with a leading
            // slash, the / operator would discard home.
            found = home / value.substr(6);
        } else if (value.starts_with('/')) {
            found = fs::path(value);
        }
    }
    return found;
}

// The variable wins over the user-dirs.dirs file, and that over the Pictures folder in the home
// directory. Without a home and without another match, the result is the current directory, with
// no subfolder added.
fs::path screenshot_folder(const EnvironmentLookup& getenv) {
    if (const std::string pictures = value_of(getenv, "XDG_PICTURES_DIR"); !pictures.empty()) {
        return fs::path(pictures) / "trajek";
    }
    const fs::path home = value_of(getenv, "HOME");
    fs::path config = value_of(getenv, "XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) {
        config = home / ".config";
    }
    if (!config.empty()) {
        if (std::optional<fs::path> pictures =
                pictures_in_user_dirs(config / "user-dirs.dirs", home)) {
            return *pictures / "trajek";
        }
    }
    return home.empty() ? fs::path(".") : home / "Pictures" / "trajek";
}

// A new empty file under the first free name for the time: none that exists is written over.
fs::path create_file(const fs::path& folder, const std::tm& local_time) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw ScreenshotError("cannot create " + folder.string() + ": " + error.message());
    }
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local_time);
    for (int counter = 1; counter <= kMaxCounter; ++counter) {
        char name[64];
        // The first name carries no number, so the second candidate ends in -2.
        if (counter > 1) {
            std::snprintf(name, sizeof name, "trajek-%s-%d.png", stamp, counter);
        } else {
            std::snprintf(name, sizeof name, "trajek-%s.png", stamp);
        }
        fs::path path = folder / name;
        // O_EXCL makes the test for an existing file and its creation one step, so two processes
        // cannot claim the same name.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name leads to another try; other errors, such as a missing permission, end
        // the search at once.
        if (errno != EEXIST) {
            throw ScreenshotError("cannot create " + path.string() + ": " + std::strerror(errno));
        }
    }
    throw ScreenshotError("no free name for a screenshot in " + folder.string());
}

}  // namespace

fs::path save_screenshot(const Frame& frame, const EnvironmentLookup& getenv) {
    const std::time_t now = std::time(nullptr);
    std::tm local_time{};
    localtime_r(&now, &local_time);
    // The empty file holds the name while the picture is written and renamed over it.
    const fs::path path = create_file(screenshot_folder(getenv), local_time);
    try {
        write_png(frame, path.string());
    } catch (const OutputError& error) {
        // Taking the error code keeps a failed removal from throwing in place of the write error
        // reported below.
        std::error_code ignored;
        fs::remove(path, ignored);
        throw ScreenshotError(error.what());
    }
    return path;
}

}  // namespace screen
