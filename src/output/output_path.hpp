#pragma once
// What an output's path leads to, as open() would see it: one of the program's own descriptors
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N), or a folder and a name once the symbolic links at
// its end are followed, whether or not a file is there yet.

#include <optional>
#include <string>

namespace output {

// The descriptor a path names: 1 for "-", N for /dev/fd/N, /proc/self/fd/N and links to them
// (/dev/stdout, /dev/stderr); nothing for any other path, and where /proc is missing.
std::optional<int> named_descriptor(const std::string& path);

// Where open() would find or create the file: the links at the end of the path followed, the
// folder as written (links within it are left to the kernel). error is ELOOP for a loop of
// links, the system's reason where a link cannot be read, and 0 otherwise.
struct Place {
    std::string folder;
    std::string name;
    int error = 0;
};
Place followed_place(const std::string& path);

// Whether two outputs would write one file: the same descriptor ("-" is standard output's), the
// same file where it exists, or the same folder and name where open() would create it.
bool same_output(const std::string& a, const std::string& b);

}  // namespace output
