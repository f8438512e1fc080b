#pragma once
// The file an output is written to before it is put in place. It is an unnamed file in the
// target's folder (O_TMPFILE), which the kernel frees however the process ends, and it is given
// its name only when complete, with every catchable signal held off for those two calls. Where
// the folder's file system has no unnamed files, or /proc is missing (a bare chroot), or under
// node, it is a named file with a short random hidden name (".trajek-" and 12 hexadecimal
// digits), removed on every path: by remove(), and by a signal that ends the process.

#include <sys/types.h>

#include <string>

namespace output {

class TemporaryFile {
  public:
    TemporaryFile() = default;
    // Removes the file unless it was put in place.
    ~TemporaryFile() { remove(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // A new file in the folder open as folder (taken over and closed by remove()), with open()'s
    // mode, the umask applied. Returns 0, or the system's reason for the failure.
    int create(int folder, mode_t mode);
    // Its descriptor, for the caller to write and close; -1 before create().
    [[nodiscard]] int descriptor() const { return descriptor_; }
    // Gives it name in its folder, over the file of that name if there is one. Returns 0, or
    // the system's reason; after a failure it is still there to be removed.
    int place(const std::string& name);
    // Unnamed, or not put in place: gone. Then the object is as new.
    void remove() noexcept;

  private:
    int folder_ = -1;
    int descriptor_ = -1;
    std::string name_;  // the hidden name of a named file; empty for an unnamed one
    int slot_ = -1;     // a named file's entry among those a signal removes
    bool placed_ = false;
};

}  // namespace output
