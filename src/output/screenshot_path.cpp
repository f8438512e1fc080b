// user-dirs.dirs is a shell fragment that xdg-user-dirs writes, one XDG_<NAME>_DIR="value" a line,
// each value "$HOME/..." or an absolute path with \ escaping " $ ` and \. Other forms are not read,
// as xdg-user-dirs itself reads none.

#include "output/screenshot_path.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "output/printable.hpp"

namespace output {
namespace {

constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR";
// More screenshots in one millisecond than keys can be pressed, and as many as two digits count:
// past it, something else takes the names.
constexpr int kMaxCounter = 99;

std::string_view skip_blanks(std::string_view s) {
    const std::size_t start = s.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view{} : s.substr(start);
}

// The value of one line if it assigns the pictures folder.
std::optional<std::filesystem::path> pictures_dir_of_line(std::string_view line,
                                                          const std::filesystem::path& home) {
    line = skip_blanks(line);
    if (!line.starts_with(kPicturesKey)) {
        return std::nullopt;
    }
    line = skip_blanks(line.substr(kPicturesKey.size()));
    if (!line.starts_with('=')) {
        return std::nullopt;
    }
    line = skip_blanks(line.substr(1));
    if (!line.starts_with('"')) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            closed = true;
            break;
        }
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
        }
        value += line[i];
    }
    if (!closed) {
        return std::nullopt;
    }
    constexpr std::string_view kHome = "$HOME";
    if (value.starts_with(kHome) && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
        if (home.empty()) {
            return std::nullopt;
        }
        std::string rest = value.substr(kHome.size());
        rest.erase(0, rest.find_first_not_of('/'));
        return rest.empty() ? home : home / rest;
    }
    if (value.starts_with('/')) {
        return std::filesystem::path(value);
    }
    return std::nullopt;
}

std::string nonempty(const char* value) {
    return value != nullptr ? value : "";
}

// The XDG rule for a folder named by a variable: a relative path counts as unset, so that it never
// means a folder under whatever the current one happens to be.
std::filesystem::path absolute_or_empty(const char* value) {
    std::filesystem::path path = nonempty(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

}  // namespace

std::optional<std::filesystem::path> pictures_dir_from_user_dirs(
    std::string_view text, const std::filesystem::path& home) {
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (std::optional<std::filesystem::path> dir = pictures_dir_of_line(line, home)) {
            found = std::move(dir);
        }
    }
    return found;
}

std::filesystem::path screenshot_folder(const EnvironmentLookup& getenv) {
    constexpr const char* kFolder = "trajek";
    if (const std::filesystem::path pictures = absolute_or_empty(getenv("XDG_PICTURES_DIR"));
        !pictures.empty()) {
        return pictures / kFolder;
    }
    const std::filesystem::path home = nonempty(getenv("HOME"));
    std::filesystem::path config = absolute_or_empty(getenv("XDG_CONFIG_HOME"));
    if (config.empty() && !home.empty()) {
        config = home / ".config";
    }
    if (!config.empty()) {
        std::ifstream file(config / "user-dirs.dirs");
        std::ostringstream text;
        text << file.rdbuf();
        if (std::optional<std::filesystem::path> pictures =
                pictures_dir_from_user_dirs(text.str(), home)) {
            return *pictures / kFolder;
        }
    }
    if (!home.empty()) {
        return home / "Pictures" / kFolder;
    }
    return std::filesystem::path(".");
}

ShotTime shot_time(std::chrono::system_clock::time_point when) {
    const auto since_epoch = std::chrono::floor<std::chrono::milliseconds>(when.time_since_epoch());
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
    const std::time_t stamp =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::time_point(seconds));
    ShotTime time;
    localtime_r(&stamp, &time.local);
    time.millisecond = static_cast<int>((since_epoch - seconds).count());
    return time;
}

std::string screenshot_name(const ShotTime& time, int counter) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &time.local);
    char name[64];
    // "_" sorts after the "." of ".png", so a counted name follows the uncounted one.
    if (counter > 1) {
        std::snprintf(name, sizeof name, "trajek-%s.%03d_%02d.png", stamp, time.millisecond,
                      counter);
    } else {
        std::snprintf(name, sizeof name, "trajek-%s.%03d.png", stamp, time.millisecond);
    }
    return name;
}

std::filesystem::path create_screenshot_file(const std::filesystem::path& folder,
                                             const ShotTime& time) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw ScreenshotError("cannot create " + printable(folder.string()) + ": " +
                              error.message());
    }
    for (int counter = 1; counter <= kMaxCounter; ++counter) {
        std::filesystem::path path = folder / screenshot_name(time, counter);
        // O_EXCL: a file of that name, whoever made it and whenever, is never written over.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            throw ScreenshotError("cannot create " + printable(path.string()) + ": " +
                                  std::strerror(errno));
        }
    }
    throw ScreenshotError("no free name for a screenshot in " + printable(folder.string()));
}

}  // namespace output
