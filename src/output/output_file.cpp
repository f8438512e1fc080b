#include "output/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <climits>
#include <cstring>

#include "output/printable.hpp"
#include "output/signals_held.hpp"
#include "output/standard_streams.hpp"
#include "screen/termination_signals.hpp"

namespace output {

namespace {

std::string message(const std::string& path, int error_number) {
    return "cannot write " + output_name(path) + ": " + std::strerror(error_number);
}

#if !defined(O_PATH)
constexpr int O_PATH = O_RDONLY;  // a folder open for reading serves where O_PATH is missing
#endif

// Extended attributes (access lists, security labels, capabilities) would not come along.
bool has_attributes(int descriptor) {
#if defined(__linux__)
    return ::flistxattr(descriptor, nullptr, 0) > 0;
#else
    (void)descriptor;
    return false;
#endif
}

// A bind-mounted file is a mount of its own, which a rename cannot replace.
bool on_folders_mount(int descriptor, int folder) {
#if defined(STATX_MNT_ID)
    struct statx file {};
    struct statx above {};
    if (::statx(descriptor, "", AT_EMPTY_PATH, STATX_MNT_ID, &file) != 0 ||
        ::statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &above) != 0 ||
        (file.stx_mask & above.stx_mask & STATX_MNT_ID) == 0) {
        return false;
    }
    return file.stx_mnt_id == above.stx_mnt_id;
#else
    (void)descriptor;
    (void)folder;
    return true;
#endif
}

std::FILE* standard_stream(int descriptor) {
    return descriptor == STDOUT_FILENO ? stdout : descriptor == STDERR_FILENO ? stderr : nullptr;
}

std::FILE* standard_stream(std::FILE* file) {
    return file == stdout || file == stderr ? file : nullptr;
}

}  // namespace

std::string output_name(const std::string& path) {
    return path == "-" ? "standard output" : printable(path);
}

OutputFile::OutputFile(const std::string& path) : path_(path) {
    if (path == "-") {
        if (closed_at_start(STDOUT_FILENO)) {
            refuse(EBADF);
        }
        file_ = stdout;
        return;
    }
    if (path.empty()) {
        refuse(ENOENT);
    }
    if (const std::optional<int> descriptor = named_descriptor(path)) {
        open_descriptor(*descriptor);
        return;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        open_existing();
    } else if (errno == ENOENT) {
        create();
    } else {
        refuse(errno);
    }
}

// Written at the descriptor's offset, as "-" is; one open only for reading is opened anew, as
// ">" opens it.
void OutputFile::open_descriptor(int descriptor) {
    if (closed_at_start(descriptor)) {
        refuse(EBADF);
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags == -1) {
        refuse(ENOENT);
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        open_existing();
        return;
    }
    // Standard output and error are written through their own streams, as "-" is: what the
    // program writes there keeps its order, and under node, where a copy of a descriptor is its
    // path opened again, a socket or a pipe stays writable.
    if (std::FILE* const standard = standard_stream(descriptor)) {
        file_ = standard;
        return;
    }
    const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        refuse(errno);
    }
    stream_on(copy);
}

void OutputFile::open_existing() {
    // O_CREAT for the kernel's rules on others' files in sticky folders; the file is there.
    const int target = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (target < 0) {
        refuse(errno);
    }
    struct stat status {};
    if (::fstat(target, &status) == 0 && S_ISREG(status.st_mode)) {
        if (replace_whole(target)) {
            ::close(target);
            return;
        }
        if (::ftruncate(target, 0) != 0) {
            const int error_number = errno;
            ::close(target);
            refuse(error_number);
        }
    }
    stream_on(target);
}

// A stand-in that takes the place of the open regular file target with nothing of it lost.
bool OutputFile::replace_whole(int target) {
    struct stat status {};
    if (::fstat(target, &status) != 0 || status.st_nlink != 1 || status.st_uid != ::geteuid() ||
        has_attributes(target)) {
        return false;
    }
    const Place place = followed_place(path_);
    if (place.error != 0) {
        return false;
    }
    const int folder = ::open(place.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return false;
    }
    struct stat there {};
    if (::fstatat(folder, place.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        there.st_dev != status.st_dev || there.st_ino != status.st_ino ||
        !on_folders_mount(target, folder)) {
        ::close(folder);
        return false;
    }
    if (stand_in_.create(folder, 0600) != 0) {
        return false;
    }
    const int descriptor = stand_in_.descriptor();
    struct stat made {};
    if (::fstat(descriptor, &made) != 0 ||
        (made.st_gid != status.st_gid && ::fchown(descriptor, -1, status.st_gid) != 0) ||
        ::fchmod(descriptor, status.st_mode & 0777) != 0) {
        ::close(descriptor);
        stand_in_.remove();
        return false;
    }
    name_ = place.name;
    stream_on(descriptor);
    return true;
}

// Nothing there yet: a stand-in where open() would create the file, through a dangling link too.
void OutputFile::create() {
    const Place place = followed_place(path_);
    if (place.error != 0) {
        refuse(place.error);
    }
    if (place.name.empty() || place.name == "." || place.name == "..") {
        refuse(EISDIR);
    }
    const int folder = ::open(place.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        refuse(errno);
    }
    if (const int error_number = stand_in_.create(folder, 0666); error_number != 0) {
        refuse(error_number);
    }
    name_ = place.name;
    stream_on(stand_in_.descriptor());
}

void OutputFile::stream_on(int descriptor) {
    file_ = ::fdopen(descriptor, "wb");
    if (file_ == nullptr) {
        const int error_number = errno;
        ::close(descriptor);
        stand_in_.remove();
        refuse(error_number);
    }
}

void OutputFile::refuse(int error_number) const {
    throw OutputError(message(path_, error_number));
}

OutputFile::~OutputFile() {
    if (!committed_) {
        discard();
    }
}

void OutputFile::write(std::string_view bytes) {
    if (failed()) {
        throw OutputError(error_);
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        fail(errno != 0 ? errno : EIO);
    }
}

void OutputFile::write_lines(std::string_view lines) {
    if (failed()) {
        throw OutputError(error_);
    }
    if (may_wait()) {
        write_in_pieces(lines);
        return;
    }
    const SignalsHeld held;
    write(lines);
    errno = 0;
    if (std::fflush(file_) != 0) {
        fail(errno != 0 ? errno : EIO);
    }
}

bool OutputFile::may_wait() {
#if defined(__EMSCRIPTEN__)
    return false;  // neither the page nor node passes signals on to the program
#endif
    if (may_wait_ < 0) {
        struct stat status {};
        may_wait_ = ::fstat(::fileno(file_), &status) == 0 && !S_ISREG(status.st_mode) &&
                    !S_ISBLK(status.st_mode);
    }
    return may_wait_ != 0;
}

// Past the stream's buffer, whose writes would not fall at line ends; what others wrote to the
// stream goes first.
void OutputFile::write_in_pieces(std::string_view lines) {
    errno = 0;
    if (std::fflush(file_) != 0) {
        fail(errno != 0 ? errno : EIO);
    }
    const int descriptor = ::fileno(file_);
    while (!lines.empty()) {
        std::size_t piece = lines.size();
        if (piece > PIPE_BUF) {
            const std::size_t end = lines.rfind('\n', PIPE_BUF - 1);
            piece = end == std::string_view::npos ? PIPE_BUF : end + 1;
        }
        const ssize_t written = ::write(descriptor, lines.data(), piece);
        if (written > 0) {
            lines.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EINTR) {
            // A signal the program only notes: one that ends it leaves the rest unwritten, so that
            // it ends at once; any other (a resize) lets the write go on.
            if (screen::termination_signals::noted() != 0) {
                return;
            }
        } else {
            fail(written < 0 ? errno : EIO);
        }
    }
}

bool OutputFile::unbuffered() {
    return standard_stream(file_) == nullptr && std::setvbuf(file_, nullptr, _IONBF, 0) == 0;
}

void OutputFile::commit() {
    if (failed()) {
        throw OutputError(error_);
    }
    errno = 0;
    if (std::fflush(file_) != 0) {
        fail(errno != 0 ? errno : EIO);
    }
    if (standard_stream(file_) == nullptr) {
        if (stand_in_.descriptor() >= 0) {
            if (const int error_number = stand_in_.place(name_); error_number != 0) {
                fail(error_number);
            }
        }
        std::FILE* const file = file_;
        file_ = nullptr;
        errno = 0;
        if (std::fclose(file) != 0) {
            fail(errno != 0 ? errno : EIO);
        }
    }
    stand_in_.remove();
    committed_ = true;
}

void OutputFile::fail(int error_number) {
    error_ = message(path_, error_number);
    discard();
    throw OutputError(error_);
}

void OutputFile::discard() noexcept {
    if (file_ != nullptr && standard_stream(file_) == nullptr) {
        std::fclose(file_);
    }
    file_ = nullptr;
    stand_in_.remove();
}

void write_output_file(const std::string& path, std::string_view bytes) {
    OutputFile file(path);
    file.write(bytes);
    file.commit();
}

}  // namespace output
