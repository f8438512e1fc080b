#pragma once
// One output of the program (a picture, a text grid, a trace), written whole or not at all. A
// regular file, or one that does not exist yet, is written to a temporary file in the same folder
// and renamed into place by commit(), so that a reader never sees half of it and a failure leaves
// the old file as it was. Standard output ("-") and other files that are not regular (a terminal,
// a pipe, /dev/null) are written in place. Every write, the flush and the close are checked.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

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
    // Opens the file (or its temporary file); throws OutputError.
    explicit OutputFile(const std::string& path);
    // Without commit(), the temporary file is removed and the target is left untouched.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws OutputError; after a failure nothing more is written and commit() throws again.
    void write(std::string_view bytes);
    // Flushes and closes, and puts the file in place; throws OutputError.
    void commit();

    // For writers that take a stdio stream (libpng). Their failures are reported through fail().
    std::FILE* stream() { return file_; }
    // Gives up the file for the reason error_number names: throws OutputError.
    [[noreturn]] void fail(int error_number);

    // A write, commit or fail() has failed: the output is lost.
    [[nodiscard]] bool failed() const { return !error_.empty(); }

    // Gives the output up: the temporary file is removed and the target is left untouched.
    void discard() noexcept;

  private:
    std::string path_;       // as given, for messages
    std::string target_;     // the file that is replaced: path_ with symbolic links followed
    std::string temp_path_;  // empty when the file is written in place
    std::FILE* file_ = nullptr;
    std::string error_;  // the message of the failure
    bool committed_ = false;
};

// A whole output at once: opened, written and committed.
void write_output_file(const std::string& path, std::string_view bytes);

// Whether two outputs would write one file: the same file where it exists (standard output's for
// "-"), or the same path once made absolute and normalised. "-" given twice is one stream, written
// in order, not two writers of one file.
bool same_output(const std::string& a, const std::string& b);

}  // namespace output
