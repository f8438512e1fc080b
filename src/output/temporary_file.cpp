/*
 * Creates a file in an open folder for a caller to write, then gives it its final name or discards
 * it. create() first tries an unnamed file and turns to a random hidden name where that cannot
 * work; whether name_ is empty then tells place() and remove() which kind they hold. A named file
 * is also noted in temporary_names while it waits, so that a signal handler can unlink it.
 */
#include "output/temporary_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "output/signals_held.hpp"
#include "output/temporary_names.hpp"

namespace output {

namespace {

constexpr int kNameAttempts = 100;  // against names someone else holds

// ".trajek-" and 48 random bits: short, so that any folder takes it, and not to be guessed.
std::string random_name(int& error) {
    // Six bytes give 12 digits, so a name has 20 characters (8 + 12) and fits the 32 that an entry
    // of temporary_names holds.
    std::array<unsigned char, 6> bits{};
    if (::getentropy(bits.data(), bits.size()) != 0) {
        error = errno;
        return {};
    }
    std::string name = ".trajek-";
    for (const unsigned char bit : bits) {
        std::array<char, 3> digits{};
        std::snprintf(digits.data(), digits.size(), "%02x", bit);
        name += digits.data();
    }
    return name;
}

// Node's files have neither unnamed files nor /proc.
#if defined(__EMSCRIPTEN__)
constexpr bool kUnnamedFiles = false;
#else
constexpr bool kUnnamedFiles = true;
#endif

std::string proc_path(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// An unnamed file can be given a name only through /proc.
bool linkable(int descriptor) {
    struct stat own {};
    struct stat seen {};
    // stat() follows the /proc link, so equal device and inode numbers show that the path leads to
    // this very file.
    return ::fstat(descriptor, &own) == 0 && ::stat(proc_path(descriptor).c_str(), &seen) == 0 &&
           own.st_dev == seen.st_dev && own.st_ino == seen.st_ino;
}

// These mean that the folder or the kernel has no O_TMPFILE; any other error, such as EACCES, ends
// create() at once.
bool unnamed_files_unsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

int TemporaryFile::create(int folder, mode_t mode) {
    remove();
    // Stored before anything can fail, so that remove() closes the folder after a failed create()
    // too.
    folder_ = folder;
    if (kUnnamedFiles) {
        const int unnamed = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (unnamed >= 0 && linkable(unnamed)) {
            descriptor_ = unnamed;
            return 0;
        }
        if (unnamed >= 0) {
            ::close(unnamed);
        } else if (!unnamed_files_unsupported(errno)) {
            return errno;
        }
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        int error = 0;
        std::string name = random_name(error);
        if (error != 0) {
            return error;
        }
        // Noted before the file exists, so that no signal can come between.
        const int slot = temporary_names::note(folder, name);
        const int named =
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (named >= 0) {
            descriptor_ = named;
            name_ = std::move(name);
            slot_ = slot;
            return 0;
        }
        error = errno;
        temporary_names::forget(slot);
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

int TemporaryFile::place(const std::string& name) {
    const SignalsHeld held;
    if (!name_.empty()) {
        if (::renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0) {
            return errno;
        }
        temporary_names::forget(slot_);
        placed_ = true;
        return 0;
    }
    // The link exists only while the descriptor is open, so an unnamed file must be placed before
    // the caller closes it.
    const std::string source = proc_path(descriptor_);
    // linkat() never replaces a file, hence the second way below on EEXIST.
    if (::linkat(AT_FDCWD, source.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        placed_ = true;
        return 0;
    }
    if (errno != EEXIST) {
        return errno;
    }
    // A file is there: the new one is linked under a hidden name and renamed over it.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        int error = 0;
        const std::string hidden = random_name(error);
        if (error != 0) {
            return error;
        }
        // This name is not noted in temporary_names: only the held signals keep it from being left
        // behind before the rename.
        if (::linkat(AT_FDCWD, source.c_str(), folder_, hidden.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            return errno;
        }
        if (::renameat(folder_, hidden.c_str(), folder_, name.c_str()) != 0) {
            // Kept now, as unlinkat() may change errno.
            error = errno;
            ::unlinkat(folder_, hidden.c_str(), 0);
            return error;
        }
        placed_ = true;
        return 0;
    }
    return EEXIST;
}

void TemporaryFile::remove() noexcept {
    // Once placed, the slot is already free and may belong to another file, so it must not be
    // forgotten twice.
    if (!name_.empty() && !placed_) {
        ::unlinkat(folder_, name_.c_str(), 0);
        temporary_names::forget(slot_);
    }
    if (folder_ >= 0) {
        ::close(folder_);
    }
    folder_ = -1;
    descriptor_ = -1;
    name_.clear();
    slot_ = -1;
    placed_ = false;
}

}  // namespace output
