// Output files: written whole or not at all, every failure named with the system's reason, and
// two spellings of one file recognised as one.

#include "output/output_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/output_folder.hpp"

namespace {

namespace fs = std::filesystem;
using output_test::OutputFolder;
using output_test::slurp;

std::string message_of(const std::string& path, const std::string& bytes) {
    try {
        output::write_output_file(path, bytes);
    } catch (const output::OutputError& error) {
        return error.what();
    }
    return "(written)";
}

TEST(OutputFile, ReplacesTheFileWholeAndLeavesNothingElseInItsFolder) {
    const OutputFolder folder;
    const std::string path = folder.file("out.txt");
    output::write_output_file(path, "old\n");
    output::write_output_file(path, "new text\n");
    EXPECT_EQ(slurp(path), "new text\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.txt"});
}

TEST(OutputFile, NothingReachesTheFileBeforeTheCommit) {
    const OutputFolder folder;
    const std::string path = folder.file("out.txt");
    output::write_output_file(path, "old\n");
    {
        output::OutputFile file(path);
        file.write("half of it");
        std::fflush(file.stream());
        EXPECT_EQ(slurp(path), "old\n");
    }
    // Given up without a commit: the old file stays and the temporary file is gone.
    EXPECT_EQ(slurp(path), "old\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.txt"});
}

TEST(OutputFile, NewFilesGetThePermissionsOfAnOrdinaryCreate) {
    const OutputFolder folder;
    const std::string path = folder.file("new.txt");
    const mode_t mask = ::umask(022);
    output::write_output_file(path, "x");
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644U);
}

TEST(OutputFile, ASymbolicLinkStaysAndItsTargetIsReplaced) {
    const OutputFolder folder;
    const std::string target = folder.file("target.txt");
    const std::string link = folder.file("link.txt");
    output::write_output_file(target, "old");
    fs::create_symlink(target, link);
    output::write_output_file(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(target), "new");
}

TEST(OutputFile, ADeviceIsWrittenInPlaceNotReplaced) {
    output::write_output_file("/dev/null", "nothing");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

struct FailureRow {
    const char* path;  // with @ for the test's folder
    std::size_t bytes;
    const char* message;
};

TEST(OutputFile, EveryFailureNamesTheFileAndTheReason) {
    const OutputFolder folder;
    output::write_output_file(folder.file("plain"), "x");
    const FailureRow rows[] = {
        // Small enough to wait in the stream's buffer: only the flush finds the disk full.
        {"/dev/full", 10, "cannot write /dev/full: No space left on device"},
        // Larger than the buffer: a write finds it.
        {"/dev/full", 1 << 20, "cannot write /dev/full: No space left on device"},
        {"@/missing/out.txt", 1, "cannot write @/missing/out.txt: No such file or directory"},
        {"@/plain/out.txt", 1, "cannot write @/plain/out.txt: Not a directory"},
        {"@", 1, "cannot write @: Is a directory"},
    };
    for (const FailureRow& row : rows) {
        const std::string path = folder.expand(row.path);
        EXPECT_EQ(message_of(path, std::string(row.bytes, 'x')), folder.expand(row.message))
            << row.path << " " << row.bytes;
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"plain"});
}

// A file size limit makes the disk full for a regular file; SIGXFSZ is ignored so that the write
// fails instead of ending the process.
class SizeLimit {
  public:
    explicit SizeLimit(rlim_t bytes) {
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        const rlimit limit{bytes, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    SizeLimit(const SizeLimit&) = delete;
    SizeLimit& operator=(const SizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

TEST(OutputFile, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
    const OutputFolder folder;
    const std::string path = folder.file("out.txt");
    output::write_output_file(path, "old\n");
    std::string message;
    {
        const SizeLimit limit(4096);
        message = message_of(path, std::string(100000, 'x'));
    }
    EXPECT_EQ(message, "cannot write " + path + ": File too large");
    EXPECT_EQ(slurp(path), "old\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.txt"});
}

// Standard output pointed at another file for the length of a test.
class StandardOutputTo {
  public:
    explicit StandardOutputTo(const char* path) {
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        std::FILE* file = std::fopen(path, "w");
        ::dup2(::fileno(file), STDOUT_FILENO);
        std::fclose(file);
    }
    ~StandardOutputTo() {
        std::clearerr(stdout);
        std::fflush(stdout);
        std::clearerr(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }
    StandardOutputTo(const StandardOutputTo&) = delete;
    StandardOutputTo& operator=(const StandardOutputTo&) = delete;

  private:
    int saved_ = -1;
};

TEST(OutputFile, StandardOutputIsFlushedAndChecked) {
    const OutputFolder folder;
    const std::string path = folder.file("stdout.txt");
    {
        const StandardOutputTo redirect(path.c_str());
        output::write_output_file("-", "on standard output\n");
    }
    EXPECT_EQ(slurp(path), "on standard output\n");
    std::string message;
    {
        const StandardOutputTo redirect("/dev/full");
        message = message_of("-", "lost\n");
    }
    EXPECT_EQ(message, "cannot write standard output: No space left on device");
}

TEST(OutputFile, AfterAFailureNothingMoreIsWrittenAndTheCommitSaysSo) {
    output::OutputFile file("/dev/full");
    EXPECT_THROW(file.write(std::string(1 << 20, 'x')), output::OutputError);
    EXPECT_TRUE(file.failed());
    EXPECT_THROW(file.write("x"), output::OutputError);
    EXPECT_THROW(file.commit(), output::OutputError);
}

TEST(SameOutput, TheSameFileUnderAnyNameIsOneOutput) {
    const OutputFolder folder;
    const std::string file = folder.file("f");
    const std::string other = folder.file("g");
    output::write_output_file(file, "x");
    output::write_output_file(other, "y");
    fs::create_hard_link(file, folder.file("hard"));
    fs::create_symlink(file, folder.file("soft"));
    fs::create_directory(folder.file("sub"));
    struct Row {
        std::string a;
        std::string b;
        bool same;
    };
    const Row rows[] = {
        {file, file, true},
        {file, folder.file("./f"), true},
        {file, folder.file("sub/../f"), true},
        {file, folder.file("hard"), true},
        {file, folder.file("soft"), true},
        {folder.file("new"), folder.file("sub/../new"), true},  // not there yet: by its path
        {file, other, false},
        {folder.file("new"), folder.file("sub/new"), false},
        {"-", "-", true},  // the command line takes it for --text and --trace only
        {"/dev/null", "/dev/null", true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(output::same_output(row.a, row.b), row.same) << row.a << " " << row.b;
    }
}

TEST(SameOutput, StandardOutputIsTheFileItIsOpenOn) {
    const OutputFolder folder;
    const std::string path = folder.file("stdout.txt");
    const StandardOutputTo redirect(path.c_str());
    EXPECT_TRUE(output::same_output("-", path));
    EXPECT_TRUE(output::same_output(path, "-"));
    EXPECT_FALSE(output::same_output("-", folder.file("other.txt")));
}

}  // namespace
