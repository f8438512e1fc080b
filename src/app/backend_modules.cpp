// Loading a module: the path is walked from / one name at a time through descriptors (O_PATH,
// never following a link unseen), as OpenSSH checks a path before it trusts a file there, so that
// what is checked is what is opened; the file is opened without blocking and read whole through
// that descriptor, its bytes hashed, and only then mapped, through the same descriptor
// (/proc/self/fd/N: a name the loader takes as it is, without expanding $ORIGIN, $PLATFORM or
// $LIB). A file cut short or not built with the program is refused before it is mapped, so that
// neither a SIGBUS nor any of its code can come of it.
#include "app/backend_modules.hpp"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace app {

namespace {

// As the kernel allows.
constexpr int kMaxLinks = 40;
// Far above any module's size, so that a huge file in its place is not read whole.
constexpr off_t kMaxModuleBytes = off_t{64} << 20;

class Descriptor {
  public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    [[nodiscard]] int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }

  private:
    int descriptor_;
};

std::deque<std::string> names_of(std::string_view path) {
    std::deque<std::string> names;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty() && name != ".") {
            names.emplace_back(name);
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return names;
}

// What keeps a folder, file or link on the way from being trusted, or empty. A folder that
// others may write to is trusted only with its sticky bit (as /tmp has): there no one but an
// entry's owner can rename or remove it, and every entry walked through must itself be root's
// or the runner's, links included, so nothing another user put there is followed.
std::string untrusted(const struct stat& status, const std::string& where) {
    if (status.st_uid != 0 && status.st_uid != ::geteuid()) {
        return where + " belongs to user " + std::to_string(status.st_uid) +
               ", neither root nor the one running the program";
    }
    const bool sticky_folder = S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0;
    if (!S_ISLNK(status.st_mode) && !sticky_folder && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return where + " can be written by others than its owner";
    }
    return {};
}

std::string error_text(int error) {
    return std::strerror(error);
}

// Opens path for reading when it is a regular file that only root or the user running the
// program could have put there, or returns an invalid descriptor and why not. resolved is the
// file's own path, without links.
Descriptor open_trusted(const std::string& path, std::string& resolved, std::string& why) {
    auto open_root = [] { return Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)); };
    Descriptor folder = open_root();
    std::string where = "/";
    std::deque<std::string> names = names_of(path);
    int links = 0;
    auto checked = [&](const Descriptor& descriptor, struct stat& status) {
        if (descriptor.get() < 0 || ::fstat(descriptor.get(), &status) != 0) {
            why = "cannot open shared object file: " + error_text(errno);
            return false;
        }
        why = untrusted(status, where);
        return why.empty();
    };
    struct stat status {};
    if (!checked(folder, status)) {
        return Descriptor();
    }
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        Descriptor next(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        const std::string folder_path = where;
        if (name == "..") {
            where = std::filesystem::path(where).parent_path();
        } else {
            where = (std::filesystem::path(where) / name).string();
        }
        if (!checked(next, status)) {
            return Descriptor();
        }
        if (S_ISLNK(status.st_mode)) {
            // The link is root's or the runner's, in a trusted folder, so what it says is trusted
            // too; where it leads is walked as any other path.
            std::array<char, PATH_MAX> target{};
            const ssize_t length = ::readlinkat(next.get(), "", target.data(), target.size());
            const int error = length < 0                                          ? errno
                              : static_cast<std::size_t>(length) == target.size() ? ENAMETOOLONG
                              : ++links > kMaxLinks                               ? ELOOP
                                                                                  : 0;
            if (error != 0) {
                why = "cannot open shared object file: " + error_text(error);
                return Descriptor();
            }
            const std::string_view followed(target.data(), static_cast<std::size_t>(length));
            std::deque<std::string> more = names_of(followed);
            names.insert(names.begin(), more.begin(), more.end());
            if (followed.starts_with('/')) {
                folder = open_root();
                where = "/";
            } else {
                where = folder_path;
            }
            continue;
        }
        if (!names.empty()) {
            if (!S_ISDIR(status.st_mode)) {
                why = "cannot open shared object file: " + error_text(ENOTDIR);
                return Descriptor();
            }
            folder = std::move(next);
            continue;
        }
        // The file itself: nothing but a regular file is opened, so that neither a FIFO nor a
        // device can make the opening wait or do anything.
        if (!S_ISREG(status.st_mode)) {
            why = S_ISDIR(status.st_mode) ? "cannot open shared object file: " + error_text(EISDIR)
                                          : "not a regular file";
            return Descriptor();
        }
        Descriptor file(
            ::openat(folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (file.get() < 0 || ::fstat(file.get(), &opened) != 0) {
            why = "cannot open shared object file: " + error_text(errno);
            return Descriptor();
        }
        // Replaced in between, by root or the user, who could have changed it anyway.
        if (opened.st_dev != status.st_dev || opened.st_ino != status.st_ino) {
            why = "replaced while it was being checked";
            return Descriptor();
        }
        resolved = where;
        return file;
    }
    why = "cannot open shared object file: " + error_text(EISDIR);
    return Descriptor();
}

// Reads the whole file, or returns false and why.
bool read_whole(int descriptor, std::vector<unsigned char>& bytes, std::string& why) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        why = "cannot read it: " + error_text(errno);
        return false;
    }
    if (status.st_size > kMaxModuleBytes) {
        why = "too large for a module (" + std::to_string(status.st_size) + " bytes)";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count =
            ::pread(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            why = count < 0 ? "cannot read it: " + error_text(errno) : "shortened while read";
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Whether count entries of entry_size bytes from offset lie within size bytes.
bool within(std::uint64_t offset, std::uint64_t count, std::uint64_t entry_size,
            std::uint64_t size) {
    return offset <= size && count * entry_size <= size - offset;
}

// Why a file whose digest is none of the program's modules' is refused, as far as can be told.
std::string what_is_wrong(std::span<const unsigned char> bytes) {
    constexpr std::array<unsigned char, SELFMAG> magic{ELFMAG0, ELFMAG1, ELFMAG2, ELFMAG3};
    const std::size_t shown = std::min(bytes.size(), magic.size());
    const std::string cut_short = "cut short at " + std::to_string(bytes.size()) + " bytes";
    if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(shown),
                    magic.begin())) {
        return "invalid ELF header";
    }
    if (bytes.size() < sizeof(Elf64_Ehdr)) {
        return cut_short;
    }
    Elf64_Ehdr header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.e_ident[EI_CLASS] != ELFCLASS64) {
        return "not a module of this machine";
    }
    const std::uint64_t size = bytes.size();
    if (!within(header.e_phoff, header.e_phnum, header.e_phentsize, size) ||
        !within(header.e_shoff, header.e_shnum, header.e_shentsize, size)) {
        return cut_short;
    }
    for (std::size_t n = 0; n < header.e_phnum && header.e_phentsize >= sizeof(Elf64_Phdr); ++n) {
        Elf64_Phdr segment{};
        std::memcpy(&segment, bytes.data() + header.e_phoff + n * header.e_phentsize,
                    sizeof segment);
        if (!within(segment.p_offset, 1, segment.p_filesz, size)) {
            return cut_short;
        }
    }
    return "not a module built with this program (its SHA-256 differs)";
}

// dlerror's reason, without the file name it starts with.
std::string load_error(const std::string& name) {
    const char* error = ::dlerror();
    std::string_view reason = error != nullptr ? error : "unknown error";
    if (reason.starts_with(name + ": ")) {
        reason.remove_prefix(name.size() + 2);
    }
    return std::string(reason);
}

// The name under which the loader maps exactly the open file: its descriptor's, where /proc is
// there; else its own path without links, when the loader takes that as it is.
std::string loader_name(int descriptor, const std::string& resolved, const struct stat& opened) {
    const std::string through = "/proc/self/fd/" + std::to_string(descriptor);
    struct stat named {};
    if (::stat(through.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
        return through;
    }
    if (resolved.find('$') == std::string::npos && ::stat(resolved.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        return resolved;
    }
    return {};
}

}  // namespace

std::string sha256_hex(std::span<const unsigned char> bytes) {
    sha256_ctx context{};
    sha256_init(&context);
    sha256_update(&context, bytes.size(), bytes.data());
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    std::string hex;
    for (const std::uint8_t byte : digest) {
        constexpr std::string_view digits = "0123456789abcdef";
        hex += digits[byte >> 4U];
        hex += digits[byte & 15U];
    }
    return hex;
}

std::string module_path(std::string_view file_name) {
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (!folder.is_absolute()) {
        return {};
    }
    const std::filesystem::path beside = folder / file_name;
    if (std::filesystem::exists(std::filesystem::symlink_status(beside, error))) {
        return beside;
    }
    return (folder / TRAJEK_MODULE_DIR_FROM_BIN / file_name).lexically_normal();
}

const void* load_module_entry(const std::string& path, const char* entry,
                              std::span<const std::string_view> digests, std::string& why) {
    std::string reason;
    std::string resolved;
    Descriptor file = open_trusted(path, resolved, reason);
    std::vector<unsigned char> bytes;
    if (file.get() >= 0 && read_whole(file.get(), bytes, reason) &&
        std::find(digests.begin(), digests.end(), sha256_hex(bytes)) == digests.end()) {
        reason = what_is_wrong(bytes);
    }
    if (!reason.empty()) {
        why = "cannot load " + path + ": " + reason;
        return nullptr;
    }
    struct stat opened {};
    ::fstat(file.get(), &opened);
    const std::string name = loader_name(file.get(), resolved, opened);
    if (name.empty()) {
        why = "cannot load " + path + ": the file cannot be named to the loader (no /proc)";
        return nullptr;
    }
    // Kept open once used: the backend's code and its libraries' handlers must outlive every
    // call.
    void* const module = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        why = "cannot load " + path + ": " + load_error(name);
        return nullptr;
    }
    const void* const found = ::dlsym(module, entry);
    if (found == nullptr) {
        why = "cannot load " + path + ": " + load_error(name);
        ::dlclose(module);
        return nullptr;
    }
    // The descriptor stays open with the module, so that its name keeps naming the file for
    // whatever reads the module's file by that name (a symboliser, /proc/self/maps readers).
    file.release();
    return found;
}

}  // namespace app
