#include "output/output_path.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace output {

namespace {

// As many links as the kernel follows in one path before it gives ELOOP.
constexpr int kMaxLinks = 40;

struct Split {
    std::string folder;
    std::string name;
};

Split split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The path a symbolic link leads to, read relative to the link's folder; nothing when the path
// is not a link (errno tells why).
std::optional<std::string> link_target(const std::string& path, const std::string& folder) {
    std::array<char, PATH_MAX> text{};
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length < 0) {
        return std::nullopt;
    }
    const std::string target(text.data(), static_cast<std::size_t>(length));
    return target.starts_with('/') ? target : folder + "/" + target;
}

// The path with every link followed and every "." and ".." resolved, as the kernel finds it;
// nothing when it cannot be resolved.
std::optional<std::string> real_path(const std::string& path) {
    std::array<char, PATH_MAX> real{};
    if (::realpath(path.c_str(), real.data()) == nullptr) {
        return std::nullopt;
    }
    return std::string(real.data());
}

// A folder of this process's descriptors: /proc/<pid>/fd, or /proc/<pid>/task/<tid>/fd.
bool is_descriptor_folder(const std::string& folder) {
    const std::optional<std::string> real = real_path(folder);
    if (!real || split(*real).name != "fd") {
        return false;
    }
    // /proc/self rather than the process id, which node's runtime does not give the program.
    const std::optional<std::string> own = real_path("/proc/self");
    const std::string above = split(*real).folder;
    return own && (above == *own || split(above).folder == *own + "/task");
}

bool is_number(const std::string& name) {
    return !name.empty() && name.size() < 10 &&
           std::all_of(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

std::optional<int> named_descriptor(const std::string& path) {
    if (path == "-") {
        return STDOUT_FILENO;
    }
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        const auto [folder, name] = split(current);
        if (is_number(name) && is_descriptor_folder(folder)) {
            return std::stoi(name);
        }
        const std::optional<std::string> next = link_target(current, folder);
        if (!next) {
            return std::nullopt;
        }
        current = *next;
    }
    return std::nullopt;
}

Place followed_place(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        auto [folder, name] = split(current);
        const std::optional<std::string> next = link_target(current, folder);
        if (!next) {
            // Not a link (EINVAL), or nothing there yet (ENOENT): this is the place.
            const int error = errno == EINVAL || errno == ENOENT ? 0 : errno;
            return {std::move(folder), std::move(name), error};
        }
        current = *next;
    }
    return {"", "", ELOOP};
}

bool same_output(const std::string& a, const std::string& b) {
    const std::optional<int> descriptor_a = named_descriptor(a);
    const std::optional<int> descriptor_b = named_descriptor(b);
    if (descriptor_a && descriptor_b && *descriptor_a == *descriptor_b) {
        return true;
    }
    auto identity = [](const std::string& path, std::optional<int> descriptor,
                       struct stat& status) {
        return descriptor ? ::fstat(*descriptor, &status) == 0 : ::stat(path.c_str(), &status) == 0;
    };
    struct stat status_a {};
    struct stat status_b {};
    if (identity(a, descriptor_a, status_a) && identity(b, descriptor_b, status_b)) {
        return status_a.st_dev == status_b.st_dev && status_a.st_ino == status_b.st_ino;
    }
    if (descriptor_a || descriptor_b) {
        return false;
    }
    // One of them is not there yet: where open() would create each.
    auto created = [](const std::string& path, std::error_code& error) {
        const Place place = followed_place(path);
        const std::filesystem::path where = place.error != 0
                                                ? std::filesystem::path(path)
                                                : std::filesystem::path(place.folder) / place.name;
        const std::filesystem::path absolute = std::filesystem::absolute(where, error);
        return error ? absolute : std::filesystem::weakly_canonical(absolute, error);
    };
    std::error_code error_a;
    std::error_code error_b;
    const std::filesystem::path created_a = created(a, error_a);
    const std::filesystem::path created_b = created(b, error_b);
    return !error_a && !error_b && created_a == created_b;
}

}  // namespace output
