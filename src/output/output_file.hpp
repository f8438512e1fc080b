#pragma once
// One output of the program (a picture, a text grid, a trace), as the shell's ">" on the same path
// would write it, and never seen half-written where that can be had. The path is opened as open()
// opens it, so the kernel's rules for links and permissions apply and ">"'s refusals are kept.
//
// - A new file, or a regular file that a rename keeps whole (one link, the runner's own, no
//   extended attributes, in a folder the runner may write, not a mount of its own), is written to
//   an unnamed file in the same folder and put in place by commit(): a reader sees the old file
//   or the whole new one, the mode and group are the old file's, and a failure or a run that ends
//   before commit() leaves the old file as it was and nothing else behind.
// - Any other file is truncated and written in place, as ">" does: a file with hard links, one
//   owned by someone else, a writable file in a folder that is not, a bind mount, a terminal, a
//   pipe, a device. A reader can see it half-written.
// - Standard output ("-") and a path naming one of the program's descriptors (/dev/stdout,
//   /dev/fd/N, /proc/self/fd/N) are that descriptor, written at its offset.
// Every write, the flush and the close are checked.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "output/output_path.hpp"
#include "output/temporary_file.hpp"

namespace output {

// "cannot write <file>: <the system's reason>".
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How a path is named in messages: "standard output" for "-", else the path as printable() shows
// it.
std::string output_name(const std::string& path);

class OutputFile {
  public:
    // Opens the file (or its unnamed stand-in); throws OutputError.
    explicit OutputFile(const std::string& path);
    // Without commit(), the stand-in is dropped and the target is left untouched.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws OutputError; after a failure nothing more is written and commit() throws again.
    void write(std::string_view bytes);
    // Whole lines, as write(), handed on to the file at once, so that a signal that ends the
    // program ends a file written in place (standard output, a pipe) at a line boundary. A file
    // that takes the bytes at once (a regular file) is written with every signal held off; one
    // that can keep the writer waiting (a pipe, a terminal, a socket) gets writes of at most
    // PIPE_BUF bytes, each ending a line, which a pipe takes whole or not at all, and a signal
    // still ends a program that waits there.
    void write_lines(std::string_view lines);
    // Flushes and closes, and puts the file in place; throws OutputError.
    void commit();

    // For a writer that keeps large blocks of its own: each goes to the file in one write, not
    // through the stream's buffer. Before the first write only; standard output and error keep
    // theirs, which what else the program writes there shares. Returns whether the stream is
    // unbuffered.
    bool unbuffered();

    // For writers that take a stdio stream (libpng). Their failures are reported through fail().
    std::FILE* stream() { return file_; }
    // Gives up the file for the reason error_number names: throws OutputError.
    [[noreturn]] void fail(int error_number);

    // A write, commit or fail() has failed: the output is lost.
    [[nodiscard]] bool failed() const { return !error_.empty(); }
    // The message of the failure; empty while there was none.
    [[nodiscard]] const std::string& error() const { return error_; }

    // Gives the output up: the stand-in is dropped and the target is left untouched.
    void discard() noexcept;

  private:
    void open_descriptor(int descriptor);
    void open_existing();
    void create();
    [[nodiscard]] bool replace_whole(int target);
    void stream_on(int descriptor);
    [[noreturn]] void refuse(int error_number) const;
    [[nodiscard]] bool may_wait();
    void write_in_pieces(std::string_view lines);

    std::string path_;        // as given, for messages
    std::string name_;        // the target's name in the stand-in's folder
    TemporaryFile stand_in_;  // not created when the file is written in place
    std::FILE* file_ = nullptr;
    std::string error_;  // the message of the failure
    bool committed_ = false;
    int may_wait_ = -1;  // whether the file can keep a write waiting; -1 until asked
};

// A whole output at once: opened, written and committed.
void write_output_file(const std::string& path, std::string_view bytes);

}  // namespace output
