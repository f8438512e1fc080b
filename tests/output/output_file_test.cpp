// Output files: written as the shell's ">" writes them, whole or not at all where a rename keeps
// everything of the file, every failure named with the system's reason, and two spellings of one
// file recognised as one.

#include "output/output_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "output/output_folder.hpp"

namespace {

namespace fs = std::filesystem;
using output_test::OutputFolder;
using output_test::slurp;

// Turns the outcome of a write into one string, so that success and each failure can be compared
// with a single EXPECT_EQ. Only OutputError becomes a message; another exception leaves this
// function and fails the test that called it.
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
        // Pushes the bytes out of the stream's buffer, so that the next check cannot pass merely
        // because they are still in memory.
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
    // The mask belongs to the whole process, so it is fixed at 022 only around the write: an
    // ordinary create asks for 0666, and 0666 without 022 is the 0644 expected below, whatever
    // mask the tests were started with.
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
    // Run as root, a rename over this name would succeed and leave a regular file where the device
    // was, so the kind of file is checked as well as the write.
    output::write_output_file("/dev/null", "nothing");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Both path and message go through OutputFolder::expand, since the folder's name is known only at
// run time; a path of "@" alone is the folder itself.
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
    // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
    // process could not raise it again in the destructor.
    explicit SizeLimit(rlim_t bytes) {
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        const rlimit limit{bytes, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is lifted before the signal's old handling returns, so at no moment can a write
    // over the limit end the process.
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
        // The limit holds for every regular file this process writes, perhaps its own log too. The
        // scope therefore covers just the failing write, and the message is kept outside it to be
        // checked once the limit is gone. The 100000 bytes go well past the 4096 allowed, while
        // the old file's 4 bytes were written before.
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
    // What stdout already holds is flushed first, or it would end up in the new file. Descriptor 1
    // then shares the open file of the stream made here, so closing that stream leaves descriptor
    // 1 open, with its offset at 0.
    explicit StandardOutputTo(const char* path) {
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        std::FILE* file = std::fopen(path, "w");
        ::dup2(::fileno(file), STDOUT_FILENO);
        std::fclose(file);
    }
    // The flush comes before the descriptor is put back, so that leftover text goes to the
    // redirected file and not to the real output. On /dev/full that flush can fail again, hence
    // the second clearerr: an error flag left set would spill into later users of stdout.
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
    // A duplicate of the original standard output, owned by this object and closed after it has
    // been put back.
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
        // The message is taken while the redirection lasts and compared after it has ended, so a
        // failed expectation is printed on the real standard output and not lost in /dev/full.
        const StandardOutputTo redirect("/dev/full");
        message = message_of("-", "lost\n");
    }
    EXPECT_EQ(message, "cannot write standard output: No space left on device");
}

TEST(OutputFile, AfterAFailureNothingMoreIsWrittenAndTheCommitSaysSo) {
    output::OutputFile file("/dev/full");
    // A mebibyte does not fit in the stream's buffer, so the write itself meets the error. The
    // single byte after it would fit, and has to be refused because of the earlier failure alone.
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
    // The hard link shares no part of its path with f beyond the folder, so only the file's
    // identity can match the two. "new" does not exist and has no identity, which leaves its
    // resolved path; "sub" was created so that "sub/.." can be resolved.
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
    // Opening the redirection creates the file, so path exists by the time it is compared, and the
    // object must live until the last check. Both orders of the arguments are tried, since "-" may
    // stand on either side.
    const StandardOutputTo redirect(path.c_str());
    EXPECT_TRUE(output::same_output("-", path));
    EXPECT_TRUE(output::same_output(path, "-"));
    EXPECT_FALSE(output::same_output("-", folder.file("other.txt")));
}

}  // namespace

namespace {

// Serves as user and as group id in in_child. The rows below use the name "nobody" in their shell
// commands, which is the same account only where the system gives that name this number.
constexpr uid_t kNobody = 65534;

// What a reader finds under each name: the kind of file, its content or link, mode, owner, group
// and number of links.
std::string state_of(const OutputFolder& folder, const std::vector<std::string>& names) {
    std::ostringstream state;
    for (const std::string& name : names) {
        const std::string path = folder.file(name);
        struct stat status {};
        state << name << ": ";
        // lstat describes a link itself and not its target, so a dangling link or a loop of links
        // is still reported as a link.
        if (::lstat(path.c_str(), &status) != 0) {
            state << "none\n";
            continue;
        }
        state << std::oct << (status.st_mode & 07777) << std::dec << " " << status.st_uid << ":"
              << status.st_gid << " links " << status.st_nlink << " ";
        if (S_ISLNK(status.st_mode)) {
            // The link's text is printed as stored, not resolved: "-> f" is the same in both
            // folders, while a resolved path would contain each folder's own name.
            state << "-> " << fs::read_symlink(path).string() << "\n";
        } else if (S_ISDIR(status.st_mode)) {
            state << "folder\n";
        } else {
            state << "'" << slurp(path) << "'\n";
        }
    }
    return state.str();
}

// Runs write in a child process, as nobody when as_nobody; returns what it printed.
std::string in_child(bool as_nobody, const std::function<std::string()>& write) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
        return "(no pipe)";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        // The group goes first: once the user id is nobody's, the process may no longer change its
        // group.
        if (as_nobody && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(1);
        }
        const std::string said = write();
        const ssize_t ignored = ::write(pipe_ends[1], said.data(), said.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::string said;
    char buffer[256];
    // Reading ends when no process holds the write end, which is why the parent closed its own
    // copy first. The pipe is drained before waitpid, so a child with much to say cannot block on
    // a full pipe while the parent waits for it.
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return said;
}

// The system's reason at the end of a message, or "written".
std::string reason(const std::string& said) {
    const std::size_t colon = said.rfind(": ");
    return colon == std::string::npos ? said : said.substr(colon + 2);
}

struct ShellRow {
    std::string what;
    std::string setup;  // shell commands run in the row's folder before the write
    std::string path;   // relative to the folder
    bool as_nobody;     // the write is made by nobody (needs root)
};

// What "bash -c 'printf new > path'" says: its reason for refusing, or "written".
std::string shell_writes(const std::string& path) {
    // The sh that popen starts reads the double quotes, and bash reads the single ones, so path
    // must hold no quote of either kind. The 2>&1 stands outside bash's command: bash's own
    // complaint about the redirection is thereby caught in the pipe.
    const std::string command = "bash -c \"printf new > '" + path + "'\" 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string said;
    std::array<char, 256> buffer{};
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        said.append(buffer.data(), got);
    }
    ::pclose(pipe);
    // The shell ends its message with a newline, which the program's message does not have; left
    // in, it would make equal reasons differ.
    while (!said.empty() && said.back() == '\n') {
        said.pop_back();
    }
    return said.empty() ? "written" : reason(said);
}

// Writes the same three bytes as shell_writes and answers in the same words, so the two results
// can be compared directly.
std::string program_writes(const std::string& path) {
    const std::string said = message_of(path, "new");
    return said == "(written)" ? "written" : reason(said);
}

// Every row is set up twice, in two folders: the shell's ">" writes in one, the program in the
// other, and a reader must find the same in both (names, contents, modes, owners and links) and
// the same refusal, and nothing else in the folder.
TEST(OutputFile, WritesAsTheShellsRedirectionWrites) {
    const bool root = ::geteuid() == 0;
    const ShellRow rows[] = {
        {"a new file", "", "f", false},
        {"a plain file", "echo old > f", "f", false},
        {"a private file", "echo old > f; chmod 600 f", "f", false},
        {"an executable file", "echo old > f; chmod 751 f", "f", false},
        {"a read-only file", "echo old > f; chmod 444 f", "f", false},
        {"a read-only file of one's own", "echo old > f; chmod 444 f; chown nobody f", "f", true},
        {"a hard link", "echo old > f; ln f g", "f", false},
        {"a link", "echo old > f; ln -s f l", "l", false},
        {"a chain of links", "echo old > f; ln -s f l; ln -s l m", "m", false},
        {"a dangling link", "ln -s nothere l", "l", false},
        {"a dangling link into a folder", "mkdir d; ln -s d/nothere l", "l", false},
        {"a loop of links", "ln -s b a; ln -s a b", "a", false},
        {"a folder", "mkdir d", "d", false},
        {"a missing folder", "", "d/f", false},
        {"a trailing slash", "", "f/", false},
        {"a name of 255 bytes", "", std::string(255, 'n'), false},
        {"a name of 256 bytes", "", std::string(256, 'n'), false},
        {"another group's file", "echo old > f; chgrp nogroup f; chmod 664 f", "f", false},
        {"someone else's file", "echo old > f; chown nobody f; chmod 666 f", "f", false},
        {"a writable file in a read-only folder",
         "mkdir d; echo old > d/f; chmod 666 d/f; chmod 555 d", "d/f", true},
        {"a new file in a read-only folder", "mkdir d; chmod 555 d", "d/f", true},
        {"a new file in one's own folder", "chown nobody .", "f", true},
        {"someone else's file in a sticky folder", "chmod 1777 .; echo old > f; chown nobody f",
         "f", false},
        {"someone else's link in a sticky folder",
         "chmod 1777 .; echo old > f; chmod 600 f; ln -s f l; chown -h nobody l", "l", false},
    };
    for (const ShellRow& row : rows) {
        // Both tests are needed: some rows write as root but give a file or link to nobody in
        // their setup, and that also takes root.
        if (!root && (row.as_nobody || row.setup.find("nobody") != std::string::npos)) {
            continue;
        }
        const OutputFolder by_shell;
        const OutputFolder by_program;
        for (const OutputFolder* folder : {&by_shell, &by_program}) {
            // mkdtemp makes the folder with mode 0700, which nobody could not enter, so it is
            // opened to 755 first; a row's setup may change that again. An empty setup becomes
            // "true", because a command line cannot end in "&&".
            const std::string setup = "cd '" + folder->path() + "' && chmod 755 . && " +
                                      (row.setup.empty() ? "true" : row.setup);
            ASSERT_EQ(std::system(setup.c_str()), 0) << row.what;
        }
        // Taken after the setup and before the writes, so whatever the setup made is compared even
        // if a write removes it. row.path is added because the write may create it or it may lie
        // in a subfolder, which names() does not enter. A name listed twice does no harm: it
        // appears twice in both texts.
        std::vector<std::string> names = by_shell.names();
        names.push_back(row.path);
        names.push_back("f");
        const std::string shell_said =
            in_child(row.as_nobody, [&] { return shell_writes(by_shell.file(row.path)); });
        const std::string program_said =
            in_child(row.as_nobody, [&] { return program_writes(by_program.file(row.path)); });
        EXPECT_EQ(program_said, shell_said) << row.what;
        EXPECT_EQ(state_of(by_program, names), state_of(by_shell, names)) << row.what;
        // state_of looks only at the names it is given; a temporary file left behind would show up
        // here alone.
        EXPECT_EQ(by_program.names(), by_shell.names()) << row.what;
    }
}

// A path naming one of the program's descriptors is written at that descriptor's offset, after
// what the stream held, as "-" is.
TEST(OutputFile, APathNamingADescriptorIsWrittenAtItsOffset) {
    const OutputFolder folder;
    const std::string log = folder.file("log");
    // A descriptor other than 1, open for the whole test, to show that the rule is not special to
    // standard output.
    const int spare = ::open(folder.file("spare").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(spare, 0);
    struct Row {
        std::string path;
        int descriptor;
    };
    const Row rows[] = {
        {"/dev/stdout", STDOUT_FILENO},
        {"/proc/self/fd/1", STDOUT_FILENO},
        {"/dev/fd/1", STDOUT_FILENO},
        {"/proc/" + std::to_string(::getpid()) + "/fd/1", STDOUT_FILENO},
        {"/dev/fd/" + std::to_string(spare), spare},
    };
    for (const Row& row : rows) {
        {
            const StandardOutputTo redirect(log.c_str());
            ASSERT_EQ(::ftruncate(spare, 0), 0);
            // Truncating does not move the offset. Without the seek, a second use of this
            // descriptor would start past the end and leave a gap of zero bytes before the header.
            ASSERT_EQ(::lseek(spare, 0, SEEK_SET), 0);
            // Written straight to the descriptor, past any buffer, so the offsets decide the
            // result: the header fills bytes 0 to 6, "grid\n" 7 to 11, and the footer starts at
            // 12. A write from a fresh offset of 0 would cover the header, and one that did not
            // advance the shared offset would be covered by the footer.
            ASSERT_EQ(::write(row.descriptor, "HEADER\n", 7), 7);
            output::write_output_file(row.path, "grid\n");
            ASSERT_EQ(::write(row.descriptor, "FOOTER\n", 7), 7);
        }
        const std::string written = slurp(row.descriptor == spare ? folder.file("spare") : log);
        EXPECT_EQ(written, "HEADER\ngrid\nFOOTER\n") << row.path;
    }
    ::close(spare);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"log", "spare"}));
}

// In a child with a mount namespace of its own where /proc is an empty folder, as in a bare
// chroot: unnamed files cannot be linked there, so named ones stand in. False where no such
// namespace can be made (no CAP_SYS_ADMIN, or a chroot whose root is no mount point): the caller
// skips, since a skip inside this helper would only return from it.
[[nodiscard]] bool without_proc(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
            ::_exit(77);
        }
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 77);
}

TEST(OutputFile, WithoutProcANamedStandInIsUsedAndRemovedHoweverTheRunEnds) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a mount namespace needs root";
    }
    const OutputFolder folder;
    const std::string path = folder.file("out.txt");
    output::write_output_file(path, "old\n");
    ::chmod(path.c_str(), 0640);
    if (!without_proc([&] {
            output::write_output_file(path, "new\n");
            output::write_output_file(folder.file("fresh.txt"), "fresh\n");
            output::OutputFile dropped(folder.file("dropped.txt"));
            dropped.write("never");
        })) {
        GTEST_SKIP() << "no mount namespace here";
    }
    EXPECT_EQ(slurp(path), "new\n");
    EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0640));
    EXPECT_EQ(slurp(folder.file("fresh.txt")), "fresh\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"fresh.txt", "out.txt"}));
    // A signal that ends the process removes the named stand-in first.
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGPIPE, SIGALRM, SIGUSR1}) {
        ASSERT_TRUE(without_proc([&] {
            output::OutputFile file(path);
            file.write("half");
            std::raise(signal_number);
        }));
        EXPECT_EQ(slurp(path), "new\n") << signal_number;
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"fresh.txt", "out.txt"}))
            << signal_number;
    }
}

// The unnamed stand-in is gone with the process, whatever ends it.
TEST(OutputFile, ARunKilledBeforeTheCommitLeavesNothingBehind) {
    const OutputFolder folder;
    const std::string path = folder.file("out.txt");
    output::write_output_file(path, "old\n");
    // SIGKILL cannot be caught, so no code of the program gets to tidy up. One file replaces an
    // existing one and the other would be new, which covers both cases.
    for (const int signal_number : {SIGTERM, SIGKILL}) {
        const pid_t child = ::fork();
        if (child == 0) {
            output::OutputFile file(path);
            file.write("half");
            output::OutputFile fresh(folder.file("fresh.txt"));
            fresh.write("half");
            std::raise(signal_number);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Makes sure that the child died of the signal; a child that reached _exit would have
        // proved nothing about being killed.
        EXPECT_TRUE(WIFSIGNALED(status)) << signal_number;
        EXPECT_EQ(slurp(path), "old\n");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"out.txt"});
    }
}

// Where only a named stand-in can be had (/proc an empty folder, in a mount namespace of the
// child's own), a crash removes it before the process dies of the crash's signal, core dump and
// all; the old file stays. A real fault and an abort() are among the crashes.
TEST(OutputFile, ACrashRemovesTheNamedStandInAndStillEndsTheProcessByItsSignal) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a mount namespace needs root";
    }
    constexpr int kNoNamespace = 77;
    constexpr int kNoStandIn = 78;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer takes these over, to report them and end the process its own way.
    const std::vector<int> crashes{SIGABRT, SIGILL, SIGSYS, SIGTRAP, 0};
#else
    const std::vector<int> crashes{SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGSYS, SIGTRAP, 0};
#endif
    for (const int signal_number : crashes) {
        const OutputFolder folder;
        const std::string path = folder.file("out.txt");
        output::write_output_file(path, "old\n");
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit no_core{0, 0};
            if (::setrlimit(RLIMIT_CORE, &no_core) != 0 || ::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
                ::_exit(kNoNamespace);
            }
            output::OutputFile file(path);
            file.write("half");
            if (folder.names().size() != 2) {
                ::_exit(kNoStandIn);
            }
            if (signal_number == 0) {
                std::abort();
            }
            if (signal_number == SIGSEGV) {
                *static_cast<volatile int*>(nullptr) = 1;  // a fault of its own
            }
            std::raise(signal_number);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace) {
            GTEST_SKIP() << "no mount namespace here";
        }
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == kNoStandIn)
            << "no named stand-in without /proc";
        const int expected = signal_number == 0 ? SIGABRT : signal_number;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == expected)
            << signal_number << ": status " << status;
        EXPECT_EQ(slurp(path), "old\n") << signal_number;
        EXPECT_EQ(folder.names(), std::vector<std::string>{"out.txt"}) << signal_number;
    }
}

// A file mounted on another cannot be renamed over: it is written in place, as ">" writes it.
TEST(OutputFile, ABindMountedFileIsWrittenInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting needs root";
    }
    const OutputFolder folder;
    const std::string path = folder.file("mounted");
    output::write_output_file(path, "cover\n");
    output::write_output_file(folder.file("under"), "under\n");
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.file("under").c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            ::_exit(77);
        }
        // The outcome travels in the exit status: 1 if the write was refused, 2 if it claimed
        // success but the file reads differently, 0 if the new text is there.
        try {
            output::write_output_file(path, "new\n");
        } catch (const output::OutputError&) {
            ::_exit(1);
        }
        ::_exit(slurp(path) == "new\n" ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no mount namespace here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The mount ended with the child's namespace, so the parent sees both files apart again: the
    // text went into the file that was mounted, and the one it covered is unchanged.
    EXPECT_EQ(slurp(folder.file("under")), "new\n");
    EXPECT_EQ(slurp(path), "cover\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"mounted", "under"}));
}

}  // namespace
