// The temporary file is created next to the target, so that the rename stays on one file system
// and is atomic. It is named after the target and the process, and created exclusively: two runs
// writing the same file never share one.

#include "output/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "output/printable.hpp"

namespace output {

namespace {

std::string message(const std::string& path, int error_number) {
    return "cannot write " + output_name(path) + ": " + std::strerror(error_number);
}

// A symbolic link is followed, so that its target is replaced rather than the link itself.
std::string followed(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
        const std::filesystem::path target = std::filesystem::canonical(path, error);
        if (!error) {
            return target.string();
        }
    }
    return path;
}

constexpr int kTempAttempts = 100;  // names taken by runs that were killed before their rename

}  // namespace

std::string output_name(const std::string& path) {
    return path == "-" ? "standard output" : printable(path);
}

OutputFile::OutputFile(const std::string& path) : path_(path), target_(followed(path)) {
    if (path == "-") {
        file_ = stdout;
        return;
    }
    if (path.empty()) {
        throw OutputError(message(path_, ENOENT));
    }
    struct stat status {};
    if (::stat(target_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) {
            throw OutputError(message(path_, EISDIR));
        }
        file_ = std::fopen(target_.c_str(), "wb");
        if (file_ == nullptr) {
            throw OutputError(message(path_, errno));
        }
        return;
    }
    const std::filesystem::path target(target_);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() + "/" : "";
    const std::string stem =
        folder + "." + target.filename().string() + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0;; ++attempt) {
        std::string temp = stem + std::to_string(attempt) + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            file_ = ::fdopen(fd, "wb");
            if (file_ == nullptr) {
                const int error_number = errno;
                ::close(fd);
                ::unlink(temp.c_str());
                throw OutputError(message(path_, error_number));
            }
            temp_path_ = std::move(temp);
            return;
        }
        if (errno != EEXIST || attempt + 1 == kTempAttempts) {
            throw OutputError(message(path_, errno));
        }
    }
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

void OutputFile::commit() {
    if (failed()) {
        throw OutputError(error_);
    }
    errno = 0;
    if (std::fflush(file_) != 0) {
        fail(errno != 0 ? errno : EIO);
    }
    if (file_ != stdout) {
        std::FILE* const file = file_;
        file_ = nullptr;
        errno = 0;
        if (std::fclose(file) != 0) {
            fail(errno != 0 ? errno : EIO);
        }
        if (!temp_path_.empty() && std::rename(temp_path_.c_str(), target_.c_str()) != 0) {
            fail(errno);
        }
    }
    committed_ = true;
}

void OutputFile::fail(int error_number) {
    error_ = message(path_, error_number);
    discard();
    throw OutputError(error_);
}

void OutputFile::discard() noexcept {
    if (file_ != nullptr && file_ != stdout) {
        std::fclose(file_);
    }
    file_ = nullptr;
    if (!temp_path_.empty()) {
        ::unlink(temp_path_.c_str());
        temp_path_.clear();
    }
}

void write_output_file(const std::string& path, std::string_view bytes) {
    OutputFile file(path);
    file.write(bytes);
    file.commit();
}

bool same_output(const std::string& a, const std::string& b) {
    if (a == "-" && b == "-") {
        return false;
    }
    auto identity = [](const std::string& path, struct stat& status) {
        return path == "-" ? ::fstat(STDOUT_FILENO, &status) == 0
                           : ::stat(path.c_str(), &status) == 0;
    };
    struct stat status_a {};
    struct stat status_b {};
    if (identity(a, status_a) && identity(b, status_b) && status_a.st_dev == status_b.st_dev &&
        status_a.st_ino == status_b.st_ino) {
        return true;
    }
    if (a == "-" || b == "-") {
        return false;
    }
    auto normal = [](const std::string& path, std::error_code& error) {
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        return error ? absolute : std::filesystem::weakly_canonical(absolute, error);
    };
    std::error_code error_a;
    std::error_code error_b;
    const std::filesystem::path normal_a = normal(a, error_a);
    const std::filesystem::path normal_b = normal(b, error_b);
    return !error_a && !error_b && normal_a == normal_b;
}

}  // namespace output
