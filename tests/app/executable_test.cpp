// The trajek executable from the outside: exit statuses and what it writes where.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "output/output_file.hpp"
#include "output/output_folder.hpp"

namespace {

// Starts the built trajek program through a shell and compares its exit status, its two output
// streams and the files it leaves with what is expected. run() joins arguments and a Setting into
// one command line, catches the streams in temporary files and hands them back as an Outcome;
// bash() runs scripts in which several commands share a stream or a background job gets a signal,
// and yields only a status. The expected statuses are 0 for success, 1 for an output or terminal
// that fails, 2 for a refused command line and 128 + N for an end by signal N. Key strings reach
// trajek with a backslash and a letter for Enter or Ctrl+Break, so they are written with doubled
// backslashes here.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that is missing or empty gives an empty string, not an error. run() relies on this when
// standard output was sent elsewhere and its .out file was never created.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes one shell word of any text without NUL bytes. Inside single quotes the shell changes
// nothing, so only the quote itself needs care: it closes the word, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'. The result can be quoted again, which nested sh -c
// scripts need.
std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char ch : text) {
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    }
    return quoted + "'";
}

// How a run is set up beyond its arguments.
struct Setting {
    // Placed at the very end of the command, so it may also be a pipe into another program. The
    // status of the run is then that of the last program in the pipe, and Outcome::out stays
    // empty.
    std::string stdout_to;  // a shell redirection of standard output; empty: a file read back
    // Joined directly in front of the command, so it must bring its own separator: "; " runs
    // trajek in any case, " && " only if these commands succeed.
    std::string before;     // shell commands run first, in the same shell
    // Gets the command with its redirections and the commands of before already in it, but without
    // the capture of standard error, so messages of the wrapper itself also end up in
    // Outcome::err.
    std::function<std::string(const std::string&)> wrap;  // wraps the whole command
};

// Runs trajek with the given shell-quoted arguments, without a display and without a terminal;
// one that hangs is stopped after 20 s (status 124).
Outcome run(const std::string& args, const Setting& setting = {}) {
    // CTest runs the cases in parallel, and other builds may run them too: each run gets a folder
    // of its own, gone with it however the run ends.
    const output_test::OutputFolder folder;
    const std::string out = folder.file("out");
    const std::string err = folder.file("err");
    std::string command = setting.before + "timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u " +
                          "SDL_VIDEODRIVER '" + std::string(TRAJEK_EXE) + "' " + args +
                          " </dev/null " +
                          (setting.stdout_to.empty() ? ">" + shell_quoted(out) : setting.stdout_to);
    if (setting.wrap) {
        command = setting.wrap(command);
    }
    command = "(" + command + ") 2>" + shell_quoted(err);
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = slurp(out);
    outcome.err = slurp(err);
    return outcome;
}

// Counts newlines, so an unfinished last line does not count. A result of 1 for a message means
// that it does not spill onto a second complete line.
std::size_t line_count(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Executable, HelpAndVersionGoToStandardOutput) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: trajek")) << help.out;
    EXPECT_EQ(help.err, "");
    const Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    // The literals are joined by the compiler, so TRAJEK_VERSION must be defined as a quoted
    // string.
    EXPECT_TRUE(version.out.starts_with("trajek " TRAJEK_VERSION "\n")) << version.out;
}

TEST(Executable, ABadCommandLineGetsOneLineOnStandardErrorAndStatusTwo) {
    // The last two show that keys and headless mode are refused without each other, while the
    // other tests use them together.
    for (const char* args : {"--bogus", "--trace", "--keys x", "--headless"}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_EQ(o.out, "") << args;
        // Must come before the next check. On an empty string size() - 1 wraps around to npos,
        // which is also what find() returns, so the check for one line would pass with no message
        // at all.
        ASSERT_FALSE(o.err.empty()) << args;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << args;
    }
}

TEST(Executable, WithoutDisplayOrTerminalItNamesTheHeadlessModeAndFails) {
    const Outcome o = run("");
    EXPECT_NE(o.status, 0);
    // An empty message would pass this comparison, npos against npos; the search for --headless
    // below is what rules it out.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1);
    EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
}

TEST(Executable, HeadlessWritesTheTextGridAndTheTrace) {
    const Outcome o = run("--headless --keys 'x1\\n1D-8\\n' --text - --trace -");
    EXPECT_EQ(o.status, 0);
    // With both outputs on standard output the trace header has to be the very first text, and the
    // grid is looked for later in the same stream.
    EXPECT_TRUE(o.out.starts_with("t,x,xdot,y,ydot\n0,0.30000016099999999,0,0,-2.53614549"))
        << o.out.substr(0, 60);
    EXPECT_NE(o.out.find("\n    X0 =  .300000161 "), std::string::npos);
    EXPECT_EQ(o.err, "");
}

TEST(Executable, OnStandardOutputTheWholeTraceComesBeforeTheTextGrid) {
    const char* const endings[] = {
        "x1\\n1D-8\\n",     // keys used up on the picture
        "x1\\n1D-8\\n\\c",  // Ctrl+Break typed ahead: no drawing, the header only
        // 3000 steps: a trace of several blocks
        "x4\\n1D-8\\n.3\\n0\\n0\\n-2.536145497\\n.012155092\\n-1.25 -1.25\\n1.25 "
        "1.25\\n0\\n1E300\\n.01\\n",
    };
    for (const char* keys : endings) {
        const std::string args = std::string("--headless --max-steps 3000 --keys '") + keys + "'";
        // A new folder for each key sequence, so that files from the previous one cannot be taken
        // for this one's output.
        const output_test::OutputFolder folder;
        // The same run is done twice, once into two files and once into one stream. The stream
        // must equal the trace file followed by the text file, byte for byte, so grid text slipped
        // in between two blocks of a long trace would show.
        const Outcome apart = run(args + " --trace " + shell_quoted(folder.file("t.csv")) +
                                  " --text " + shell_quoted(folder.file("t.txt")));
        const Outcome together = run(args + " --trace - --text -");
        EXPECT_EQ(apart.status, 0) << keys;
        EXPECT_EQ(together.status, 0) << keys;
        const std::string trace = output_test::slurp(folder.file("t.csv"));
        EXPECT_EQ(together.out, trace + output_test::slurp(folder.file("t.txt"))) << keys;
        EXPECT_TRUE(trace.starts_with("t,x,xdot,y,ydot\n")) << keys;
    }
}

TEST(Executable, AnUnwritableTraceFileFailsBeforeAnythingRuns) {
    const Outcome o = run("--headless --keys x --trace /nonexistent/dir/t.csv");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "trajek: cannot write /nonexistent/dir/t.csv: No such file or directory\n");
}

constexpr const char* kCase1 = "--headless --keys 'x1\\n1D-8\\n'";

// An empty stdout_to keeps the usual capture in a file. The expected err is compared as a whole,
// including its newline.
struct FailureRow {
    const char* args;
    const char* stdout_to;
    const char* err;
};

TEST(Executable, AnOutputThatCannotBeWrittenFailsWithOneLineNamingItAndTheReason) {
    // Writing to /dev/full fails with "No space left on device", and a descriptor closed by >&-
    // gives "Bad file descriptor". The message names the path when one was given and "standard
    // output" for a dash.
    const FailureRow rows[] = {
        {"--trace /dev/full", "", "trajek: cannot write /dev/full: No space left on device\n"},
        {"--trace -", ">/dev/full",
         "trajek: cannot write standard output: No space left on device\n"},
        {"--text -", ">/dev/full",
         "trajek: cannot write standard output: No space left on device\n"},
        {"--text -", ">&-", "trajek: cannot write standard output: Bad file descriptor\n"},
        {"--trace -", ">&-", "trajek: cannot write standard output: Bad file descriptor\n"},
    };
    for (const FailureRow& row : rows) {
        const Outcome o = run(std::string(kCase1) + " " + row.args, {row.stdout_to, "", {}});
        EXPECT_EQ(o.status, 1) << row.args << " " << row.stdout_to;
        EXPECT_EQ(o.err, row.err) << row.args << " " << row.stdout_to;
    }
    for (const char* args : {"--help", "--version", "-h", "-V"}) {
        // The type is spelled out on each element because the loop has to deduce its list from
        // them; bare braces would not compile here.
        for (const FailureRow& row :
             {FailureRow{args, ">/dev/full",
                         "trajek: cannot write standard output: No space left on device\n"},
              FailureRow{args, ">&-",
                         "trajek: cannot write standard output: Bad file descriptor\n"}}) {
            const Outcome o = run(row.args, {row.stdout_to, "", {}});
            EXPECT_EQ(o.status, 1) << row.args << " " << row.stdout_to;
            EXPECT_EQ(o.err, row.err) << row.args << " " << row.stdout_to;
        }
    }
}

// Standard output a pipe whose reader has gone: the write raises SIGPIPE, which ends trajek as it
// ends any program (status 141 in a shell) and writes nothing on standard error; with SIGPIPE
// ignored, the write fails and says so.
TEST(Executable, HelpIntoAClosedPipeEndsBySigpipe) {
    std::array<int, 2> ends{};
    // The read end is closed before trajek starts, so no process holds a reader. The write end is
    // inherited by the shell, since pipe() does not mark it close-on-exec, and must stay open here
    // until the last run is over.
    ASSERT_EQ(::pipe(ends.data()), 0);
    ::close(ends[0]);
    const std::string into_pipe = ">&" + std::to_string(ends[1]);
    for (const char* args : {"--help", "--version"}) {
        const Outcome killed = run(args, {into_pipe, "", {}});
        EXPECT_EQ(killed.status, 128 + SIGPIPE) << args;
        EXPECT_EQ(killed.err, "") << args;
        // An ignored signal stays ignored across exec, so the empty trap in the shell reaches
        // trajek through timeout and env. The write then returns an error instead of ending the
        // process.
        const Outcome ignored = run(args, {into_pipe, "trap '' PIPE; ", {}});
        EXPECT_EQ(ignored.status, 1) << args;
        EXPECT_EQ(ignored.err, "trajek: cannot write standard output: Broken pipe\n") << args;
    }
    ::close(ends[1]);
}

// The folder made read-only for the run: as root, for whom permissions do not count, in a mount
// namespace of its own with the folder bound read-only; otherwise by taking its write permission.
Setting read_only(const std::string& folder) {
    // Root passes permission checks, so taking away the write bits would change nothing for it.
    // For other users the && keeps trajek from running if chmod fails; repeating chmod for a
    // second run with the same Setting does no harm.
    if (::geteuid() != 0) {
        return {"", "chmod a-w " + shell_quoted(folder) + " && ", {}};
    }
    // The folder's name is captured by value because the function is called after read_only() has
    // returned. The folder is first bound onto itself, since only a mount point can be remounted
    // read-only. The quoting is nested: the folder's name is quoted for the inner script, then the
    // whole script, with the command in it, is quoted as one word for sh -c.
    return {"", "", [folder](const std::string& command) {
                const std::string quoted = shell_quoted(folder);
                return "unshare --mount sh -c " +
                       shell_quoted("mount --bind " + quoted + " " + quoted +
                                    " && mount -o remount,bind,ro " + quoted + " && " + command);
            }};
}

TEST(Executable, ASnapshotThatCannotBeWrittenLeavesNoFileAndTheOtherOutputsAreWritten) {
    const output_test::OutputFolder locked;
    const output_test::OutputFolder open;
    Setting setting = read_only(locked.path());
    // A probe first: where the folder cannot be made read-only (or the way to make it so cannot
    // run, as unshare in a chroot), the test cannot say anything.
    run("--version >/dev/null; touch " + shell_quoted(open.file("probe")) + " " +
            shell_quoted(locked.file("probe")),
        setting);
    // The probe in the open folder proves that the commands ran at all, and its absence from the
    // locked one proves that the lock held. Looking at the locked folder alone would mistake a
    // failed unshare for a working lock.
    if (!std::filesystem::exists(open.file("probe")) ||
        std::filesystem::exists(locked.file("probe"))) {
        GTEST_SKIP() << "no way to make a read-only folder here";
    }
    std::filesystem::remove(open.file("probe"));
    const std::string png = locked.file("a.png");
    const Outcome o =
        run(std::string(kCase1) + " --snap " + shell_quoted(png) + " --text " +
                shell_quoted(open.file("t.txt")) + " --trace " + shell_quoted(open.file("t.csv")),
            setting);
    EXPECT_EQ(o.status, 1);
    // The reason after the path is left open because it depends on the way the folder was locked:
    // a read-only mount and a missing write permission give different errors.
    EXPECT_TRUE(o.err.starts_with("trajek: cannot write " + png + ": ")) << o.err;
    EXPECT_EQ(line_count(o.err), 1U) << o.err;
    EXPECT_TRUE(locked.names().empty());
    EXPECT_NE(output_test::slurp(open.file("t.txt")).find("    X0 =  .300000161 "),
              std::string::npos);
    // One header line and 425 points: the starting point and the 424 accepted steps that the
    // report gives for the same case.
    EXPECT_EQ(line_count(output_test::slurp(open.file("t.csv"))), 1U + 425U);
}

TEST(Executable, OnAFullDiskTheOldFileStaysAndTheOtherOutputsAreWritten) {
    struct Row {
        const char* failing;  // the output that meets the full disk
        const char* args;     // @ is the test's folder
    };
    // A file size limit is a full disk for this run only (SIGXFSZ ignored, so writes fail).
    const Row rows[] = {
        {"t.csv", "--trace @/t.csv --text @/t.txt"},
        {"a.png", "--snap @/a.png --text @/t.txt"},
    };
    for (const Row& row : rows) {
        const output_test::OutputFolder folder;
        // The old content is there to show that a failed write neither truncates nor replaces an
        // existing file.
        output::write_output_file(folder.file(row.failing), "old\n");
        // The limit is counted in blocks and applies to every file the run writes. It has to be
        // too small for the failing output, yet large enough for the text grid, which must come
        // out complete in both rows.
        const char* limit = std::string(row.failing) == "a.png" ? "1" : "8";
        const Outcome o = run(std::string(kCase1) + " " + folder.expand(row.args),
                              {"", std::string("trap '' XFSZ; ulimit -f ") + limit + "; ", {}});
        EXPECT_EQ(o.status, 1) << row.args;
        EXPECT_EQ(o.err, "trajek: cannot write " + folder.file(row.failing) + ": File too large\n");
        EXPECT_EQ(output_test::slurp(folder.file(row.failing)), "old\n");
        EXPECT_NE(output_test::slurp(folder.file("t.txt")).find("    X0 =  .300000161 "),
                  std::string::npos);
        // The exact list of names also shows that no partly written extra file stays in the
        // folder.
        EXPECT_EQ(folder.names(), (std::vector<std::string>{row.failing, "t.txt"}));
    }
}

TEST(Executable, TheTraceIsKeptWholeHoweverTheRunEnds) {
    struct Row {
        const char* keys;
        // Counts the header, so 1 means a trace without any point. Two passes give 1 + 850 and not
        // 2 + 850: the second drawing goes on in the same trace without a new header.
        std::size_t lines;
    };
    const Row rows[] = {
        {"x1\\n1D-8\\n", 1 + 425},                   // keys used up on the picture
        {"x1\\n1D-8\\nk\\c", 1 + 425},               // Ctrl+Break at the closing question
        {"x1\\n1D-8\\n\\c", 1},                      // Ctrl+Break typed ahead stops the drawing
        {"x1\\n1D-8\\nkn\\n", 1 + 425},              // the answer N
        {"x1\\n1D-8\\nky\\nx1\\n1D-8\\n", 1 + 850},  // two passes
        {"x\\c", 1},                                 // a break before any orbit
    };
    for (const Row& row : rows) {
        const output_test::OutputFolder folder;
        const Outcome o = run(std::string("--headless --keys '") + row.keys + "' --trace " +
                              shell_quoted(folder.file("t.csv")));
        // Ending by Ctrl+Break is no failure: the status is 0 in these rows too.
        EXPECT_EQ(o.status, 0) << row.keys;
        EXPECT_EQ(line_count(output_test::slurp(folder.file("t.csv"))), row.lines) << row.keys;
        EXPECT_EQ(folder.names(), std::vector<std::string>{"t.csv"}) << row.keys;
    }
}

TEST(Executable, TwoOutputsToOneFileAreRefusedAndTheFileIsLeftAlone) {
    const output_test::OutputFolder folder;
    output::write_output_file(folder.file("f"), "old\n");
    // The second name for the same file has a different path, so comparing path texts cannot tell
    // that h and f are one file.
    std::filesystem::create_hard_link(folder.file("f"), folder.file("h"));
    // The spellings differ on purpose: a dot in the path, a hard link, and a detour through sub, a
    // folder this test does not create. The status is 2, as for other refused command lines, and
    // the old content must survive.
    for (const char* outputs : {"--trace @/f --text @/f", "--snap @/f --trace @/./f",
                                "--snap @/h --text @/f", "--text=@/f --trace=@/sub/../f"}) {
        const Outcome o = run(std::string(kCase1) + " " + folder.expand(outputs));
        EXPECT_EQ(o.status, 2) << outputs;
        EXPECT_NE(o.err.find("are the same file"), std::string::npos) << o.err;
        EXPECT_EQ(line_count(o.err), 1U) << o.err;
        EXPECT_EQ(output_test::slurp(folder.file("f")), "old\n") << outputs;
    }
}

TEST(Executable, KeysOutsidePrintableAsciiAreRefused) {
    struct Row {
        const char* keys;
        const char* advice;
    };
    // A single backslash here puts the real control byte into the keys, while the doubled ones in
    // the last row are the accepted spelling of Enter. That row ends in a two-byte UTF-8 letter,
    // C3 A9, and the message names its first byte, so checking stops at the first byte that is no
    // key.
    const Row rows[] = {
        {"x1\n", "use \\n for Enter"},
        {"x1\r", "use \\n for Enter"},
        {"x\x1b[2J", "use \\e for Esc"},
        {"x\a", "byte 0x07 is no key; keys are printable ASCII characters"},
        {"x1\x7f", "use \\b for Backspace"},
        {"x\x9bJ", "byte 0x9B is no key; keys are printable ASCII characters"},
        {"x1\\n1D-8\\ncaf\xc3\xa9", "byte 0xC3 is no key; keys are printable ASCII characters"},
    };
    for (const Row& row : rows) {
        const Outcome o =
            run(std::string("--headless --keys ") + shell_quoted(row.keys) + " --text -");
        EXPECT_EQ(o.status, 2) << row.advice;
        EXPECT_EQ(o.out, "") << row.advice;
        EXPECT_NE(o.err.find(row.advice), std::string::npos) << o.err;
        EXPECT_EQ(line_count(o.err), 1U) << o.err;
    }
}

TEST(Executable, MessagesShowWhatTheyQuoteAsEscapesOnOneLine) {
    struct Row {
        std::string args;    // shell words
        std::string before;  // shell commands run first
        int status;
        std::string err;
    };
    // The doubled backslashes on the expected side stand for one printed backslash: an escape byte
    // in an argument must appear as the two characters \e, and a newline as \n, which keeps the
    // message on one line. Refused arguments give status 2; a path or terminal setting that fails
    // later gives 1.
    const std::vector<Row> rows = {
        {shell_quoted("--\x1b[2J"), "", 2,
         "trajek: unknown option '--\\e[2J'; try 'trajek --help'\n"},
        {shell_quoted("a\nb"), "", 2, "trajek: unexpected argument 'a\\nb'; try 'trajek --help'\n"},
        {"--pace " + shell_quoted("\x9bJ"), "", 2,
         "trajek: --pace needs a positive number of seconds, not '\\x9bJ'; try 'trajek --help'\n"},
        {"--headless --keys x --trace " + shell_quoted("/nonexistent/a\nb"), "", 1,
         "trajek: cannot write /nonexistent/a\\nb: No such file or directory\n"},
        {"--headless --keys x --snap " + shell_quoted("/nonexistent/\x1b[2J.png"), "", 1,
         "trajek: cannot write /nonexistent/\\e[2J.png: No such file or directory\n"},
        {"--terminal",
         "TRAJEK_TERMINAL_GRAPHICS=" + shell_quoted("\x1b[2J") +
             "; export TRAJEK_TERMINAL_GRAPHICS; ",
         1,
         "trajek: cannot run in the terminal: TRAJEK_TERMINAL_GRAPHICS='\\e[2J' is none of "
         "braille, "
         "blocks, ascii, sixels, kitty\n"},
    };
    for (const Row& row : rows) {
        const Outcome o = run(row.args, {"", row.before, {}});
        EXPECT_EQ(o.status, row.status) << row.err;
        EXPECT_EQ(o.err, row.err);
    }
}

TEST(Executable, MaxStepsEndsADrawingThatWouldNeverEndAndWritesItsPicture) {
    // The case-1 orbit as case 4, run on to a final time of 1E300.
    const std::string keys =
        "x4\\n1D-8\\n.3\\n0\\n0\\n-2.536145497\\n.012155092\\n-1.25 -1.25\\n1.25 1.25\\n0\\n"
        "1E300\\n.01\\n";
    const output_test::OutputFolder folder;
    const Outcome o = run("--headless --keys '" + keys + "' --max-steps 100000 --text - --trace " +
                          shell_quoted(folder.file("t.csv")));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("    X0 =  .3 "), std::string::npos) << o.out;
    // The header, the starting point and one line for each of the 100000 steps allowed.
    EXPECT_EQ(line_count(output_test::slurp(folder.file("t.csv"))), 1U + 1U + 100000U);
}

// Each teaching view's option reaches the picture, as that view: only --zvc writes the line under
// the picture, and --libration marks the points on it.
TEST(Executable, EachViewOptionDrawsItsOwnView) {
    struct Run {
        std::string options;
        bool zvc_line;
    };
    const Run runs[] = {
        {"", false}, {"--zvc", true}, {"--libration", false}, {"--zvc --libration", true}};
    const output_test::OutputFolder folder;
    std::vector<std::string> pictures;
    for (const Run& r : runs) {
        const std::string snap = folder.file("snap" + std::to_string(pictures.size()) + ".png");
        const Outcome o = run("--headless --keys 'x1\\n1D-8\\n' " + r.options + " --snap " +
                              shell_quoted(snap) + " --text -");
        EXPECT_EQ(o.status, 0) << r.options << ": " << o.err;
        EXPECT_EQ(o.out.find("no forbidden region at C =") != std::string::npos, r.zvc_line)
            << r.options << "\n"
            << o.out;
        pictures.push_back(output_test::slurp(snap));
        ASSERT_FALSE(pictures.back().empty()) << r.options;
        for (std::size_t i = 0; i + 1 < pictures.size(); ++i) {
            EXPECT_NE(pictures[i], pictures.back()) << runs[i].options << " / " << r.options;
        }
    }
}

TEST(Executable, TheCommandLineTheGnuWay) {
    const Outcome joined = run("--headless --keys=x --text=-");
    EXPECT_EQ(joined.status, 0);
    EXPECT_NE(joined.out.find("Main Menu"), std::string::npos) << joined.out;
    // These pin down the refusals: an operand left over after valid options, --headless turned
    // into an operand by the preceding --, an abbreviation that fits --trace, --text and
    // --terminal alike, and numbers outside the range. The first one asks for text on standard
    // output, yet nothing may appear there, so the command line is refused before any output.
    for (const char* args : {"--headless --keys x --text - extra", "-- --headless", "--t", "-q",
                             "--window=1", "--pace 0", "--max-steps -1"}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_EQ(o.out, "") << args;
        EXPECT_EQ(line_count(o.err), 1U) << args << ": " << o.err;
    }
    const Outcome help = run("-h");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: trajek [OPTION]...\n  or:  trajek ")) << help.out;
    const Outcome version = run("-V");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("\nCopyright (c) 2026 the trajek developers\nLicense MIT: "),
              std::string::npos)
        << version.out;
}

// Runs a bash script (set -m: signals reach its background jobs) and returns its status.
int bash(const std::string& script) {
    // Without job control a non-interactive shell starts background jobs with SIGINT and SIGQUIT
    // ignored, and those signals would not end trajek. Standard error is dropped, so bash's
    // messages do not clutter the test log. No time limit is set here; a script that could hang
    // needs its own.
    const int raw =
        std::system(("bash -c " + shell_quoted("set -m\n" + script) + " 2>/dev/null").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Quoted for use as a word in a script; bash() then quotes the whole script once more.
const std::string kTrajek = shell_quoted(TRAJEK_EXE);
// A drawing that never ends of itself, traced: 80 bytes a step, megabytes a second.
const std::string kFarTraced =
    "--headless --keys 'x4\\n1D-8\\n.3\\n0\\n0\\n-2.536145497\\n.012155092\\n-1.25 -1.25\\n"
    "1.25 1.25\\n0\\n1E300\\n.01\\n' --max-steps 100000000 --trace t.csv";

TEST(Executable, ARunEndedByASignalLeavesNothingHiddenBehind) {
    const std::pair<const char*, int> signals[] = {
        {"TERM", SIGTERM}, {"INT", SIGINT},   {"HUP", SIGHUP},   {"QUIT", SIGQUIT},
        {"USR1", SIGUSR1}, {"PIPE", SIGPIPE}, {"ALRM", SIGALRM},
    };
    for (const auto& [signal_name, signal_number] : signals) {
        const output_test::OutputFolder folder;
        output::write_output_file(folder.file("before.txt"), "x");
        const output_test::OutputFolder beside;  // outside the folder whose names are checked
        const std::string ended_file = beside.file("status");
        // A watchdog bounds the run, so that trajek itself gets the signal.
        bash("cd " + shell_quoted(folder.path()) + " || exit\n" + kTrajek + " " + kFarTraced +
             " &\npid=$!\n{ sleep 20; kill -KILL $pid; } >/dev/null 2>&1 &\nwatchdog=$!\nsleep "
             "0.3\nkill -" +
             signal_name + " $pid\nwait $pid\necho $? > " + shell_quoted(ended_file) +
             "\nkill $watchdog\n");
        const std::string ended = output_test::slurp(ended_file);
        EXPECT_EQ(ended, std::to_string(128 + signal_number) + "\n")
            << signal_name << ": the run was not ended by the signal";
        EXPECT_EQ(folder.names(), std::vector<std::string>{"before.txt"}) << signal_name;
    }
}

// A trace streamed to a file or a pipe (standard output, written in place) that a signal ends
// ends at a line boundary, so that no reader takes a torn line for a row of numbers; the run dies
// of the signal at once, also while it waits for a reader that has stopped reading.
TEST(Executable, ASignalEndsAStreamedTraceAtALineBoundary) {
    const std::string streamed =
        std::string(kFarTraced).replace(kFarTraced.find("--trace t.csv"), 13, "--trace -");
    const std::pair<const char*, int> signals[] = {
        {"TERM", SIGTERM}, {"INT", SIGINT}, {"HUP", SIGHUP}, {"QUIT", SIGQUIT}, {"USR1", SIGUSR1},
    };
    struct Into {
        std::string redirection;
        std::string reader;  // started first, let go on once the run has ended, waited for last
    };
    // A file; a pipe whose reader writes the file; and one whose reader stops reading, so that
    // the program waits on the full pipe when the signal comes, and goes on once it has ended.
    const Into intos[] = {
        {">t.csv", "true"},
        {">pipe", "cat pipe >t.csv"},
        {">pipe",
         "{ head -c 100000 >t.csv; until [ -e go ]; do sleep 0.05; done; cat >>t.csv; } "
         "<pipe"},
    };
    for (const auto& [into, reader] : intos) {
        for (const auto& [signal_name, signal_number] : signals) {
            const output_test::OutputFolder folder;
            const std::string ended_file = folder.path() + ".status";
            bash("cd " + shell_quoted(folder.path()) +
                 " || exit\nulimit -c 0\nmkfifo pipe || exit\n{ " + reader + "; } &\nreader=$!\n" +
                 kTrajek + " " + streamed + " " + into +
                 " &\npid=$!\n{ sleep 20; kill -KILL $pid; } >/dev/null 2>&1 &\nwatchdog=$!\n"
                 "sleep 0.3\nkill -" +
                 signal_name + " $pid\nwait $pid\necho $? > " + shell_quoted(ended_file) +
                 "\nkill $watchdog\ntouch go\nwait $reader\n");
            const std::string ended = output_test::slurp(ended_file);
            std::filesystem::remove(ended_file);
            EXPECT_EQ(ended, std::to_string(128 + signal_number) + "\n")
                << signal_name << " " << into << ": the run was not ended by the signal";
            const std::string trace = output_test::slurp(folder.file("t.csv"));
            ASSERT_TRUE(trace.starts_with("t,x,xdot,y,ydot\n")) << signal_name << " " << into;
            EXPECT_GT(line_count(trace), 1000U) << signal_name << " " << into;
            EXPECT_EQ(trace.back(), '\n') << signal_name << " " << into << ": the trace ends in "
                                          << trace.substr(trace.rfind('\n') + 1);
        }
    }
}

// A path naming standard output is written at its offset, between what came before and after.
TEST(Executable, AnOutputOnTheProgramsOwnStandardOutputKeepsWhatTheStreamHolds) {
    // What trajek writes for a plain dash serves as the reference for the paths below.
    const Outcome grid = run("--headless --keys x --text -");
    ASSERT_EQ(grid.status, 0);
    for (const char* path : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
        for (const char* redirect : {">", ">>"}) {
            const output_test::OutputFolder folder;
            const std::string log = shell_quoted(folder.file("log"));
            // The braces make the two echoes and trajek share one open file and its offset.
            // Opening the path afresh with truncation would lose HEADER, and writing from offset 0
            // would overwrite it. The status checked is that of the last echo; a failure of trajek
            // shows up in the log's content instead.
            ASSERT_EQ(bash("echo EARLIER > " + log + "; { echo HEADER; " + kTrajek +
                           " --headless --keys x --text " + path + "; echo FOOTER; } " + redirect +
                           " " + log),
                      0);
            // The redirection decides whether the first line survives: > empties the log before
            // the group starts, >> keeps it.
            const std::string earlier = std::string(redirect) == ">>" ? "EARLIER\n" : "";
            EXPECT_EQ(output_test::slurp(folder.file("log")),
                      earlier + "HEADER\n" + grid.out + "FOOTER\n")
                << path << " " << redirect;
        }
    }
}

// A closed standard stream is held by /dev/null, so no output file takes its number; an output
// on the closed stream itself still fails.
TEST(Executable, AClosedStandardStreamGetsNoOutputFile) {
    const output_test::OutputFolder folder;
    const std::string trace = shell_quoted(folder.file("t.csv"));
    struct Row {
        std::string args;
        // Comes after >/dev/null, and redirections are applied from left to right, so the closing
        // one has the last word.
        std::string redirect;
        std::string err;
    };
    const Row rows[] = {
        {"--snap - --trace " + trace, ">&-",
         "trajek: cannot write standard output: Bad file descriptor\n"},
        {"--text /dev/stdout --trace " + trace, ">&-",
         "trajek: cannot write /dev/stdout: Bad file descriptor\n"},
        {"--trace " + trace + " --text /nonexistent/x", "2>&-", ""},
        {"--trace " + trace + " --text /nonexistent/x", "<&-",
         "trajek: cannot write /nonexistent/x: No such file or directory\n"},
    };
    // The system gives a newly opened file the lowest free descriptor. With descriptor 1 or 2
    // closed, t.csv could get that number, and a picture or an error message would land in the
    // trace. The last two checks look for such text; the line count shows that the trace is still
    // complete although the other output failed.
    for (const Row& row : rows) {
        const Outcome o = run("--headless --keys 'x1\\n1D-8\\n' " + row.args,
                              {">/dev/null " + row.redirect, "", {}});
        EXPECT_EQ(o.status, 1) << row.args << " " << row.redirect;
        EXPECT_EQ(o.err, row.err) << row.args << " " << row.redirect;
        const std::string written = output_test::slurp(folder.file("t.csv"));
        EXPECT_TRUE(written.starts_with("t,x,xdot,y,ydot\n")) << row.args << " " << row.redirect;
        EXPECT_EQ(line_count(written), 1U + 425U) << row.args << " " << row.redirect;
        EXPECT_EQ(written.find("trajek"), std::string::npos) << row.args << " " << row.redirect;
        EXPECT_EQ(written.find("PNG"), std::string::npos) << row.args << " " << row.redirect;
    }
}

// Another user's link in a sticky, world-writable folder leads root's output where the kernel
// lets ">" follow it, and nowhere where it does not; the file it leads to keeps its mode.
TEST(Executable, AnotherUsersLinkIsFollowedOnlyAsTheKernelAllowsIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root and another user";
    }
    const output_test::OutputFolder folder;
    const std::string shared = folder.file("shared");
    const std::string secret = folder.file("secret");
    output::write_output_file(secret, "root's\n");
    // The outer folder is opened to others so that nobody can reach the shared one and create the
    // link there. Mode 1777 makes that one sticky and world-writable, the condition under which
    // the kernel's link protection applies.
    ASSERT_EQ(bash("chmod 755 " + shell_quoted(folder.path()) + " && mkdir -m 1777 " +
                   shell_quoted(shared) + " && chmod 600 " + shell_quoted(secret) +
                   " && setpriv --reuid=nobody --regid=nogroup --clear-groups ln -s " +
                   shell_quoted(secret) + " " + shell_quoted(shared + "/snap.png")),
              0);
    // With the setting at 1, a link in such a folder is followed only if it belongs to the one
    // following it or to the folder's owner. Here root follows, root owns the folder and nobody
    // owns the link, so opening it is denied.
    const bool protected_links = output_test::slurp("/proc/sys/fs/protected_symlinks") == "1\n";
    const Outcome o = run(std::string(kCase1) + " --snap " + shell_quoted(shared + "/snap.png"));
    struct stat status {};
    ASSERT_EQ(::stat(secret.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions. Mode and owner must be
    // unchanged in both branches, so a picture written through the link may not leave a file with
    // other rights in place of the old one.
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    EXPECT_EQ(status.st_uid, 0U);
    if (protected_links) {
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "trajek: cannot write " + shared + "/snap.png: Permission denied\n");
        EXPECT_EQ(output_test::slurp(secret), "root's\n");
    } else {
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(output_test::slurp(secret).starts_with("\x89PNG"));
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"secret", "shared"}));
}

// The report's lines without the wall time, which is the only field that differs between runs.
std::vector<std::string> report_lines_without_wall_time(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Cuts each line at this field, so it has to be the last one. The closing brace goes with
        // it, which is why the expected texts in the tests have none. If the field is missing, the
        // check below records a failure and the whole line is kept.
        const std::size_t wall = line.find(",\"wall_seconds\":");
        EXPECT_NE(wall, std::string::npos) << line;
        EXPECT_TRUE(line.ends_with("}")) << line;
        lines.push_back(line.substr(0, wall));
    }
    return lines;
}

// The values are tied together. c_drift is c_end - c_start, about 1.84E-8. position_change is the
// distance from the start: x moved by 5.2E-7 and y by -1.219E-5, which gives 1.220E-5.
// velocity_change is the same for xdot and ydot.
constexpr const char* kCase1Report =
    R"({"case":1,"tol":1e-08,"accepted":424,"rejected":3,"t_end":5.3495019060000004,)"
    R"("x_end":0.30000068294994126,"y_end":-1.2192385462311559e-05,)"
    R"("xdot_end":-6.6625265814464468e-05,"ydot_end":-2.5361434721893481,)"
    R"("position_change":1.2203552556644142e-05,"velocity_change":6.6656026756960559e-05,)"
    R"("c_start":0.022498372287983431,"c_end":0.022498390656160001,)"
    R"("c_drift":1.8368176570027206e-08,"end":"finished")";

// A body dropped at rest halfway between the primaries and above them, and its report's start.
constexpr const char* kDropKeys =
    "x4\\n1D-8\\n.5\\n.5\\n0\\n0\\n.012155092\\n-1.5 -1.5\\n1.5 1.5\\n0\\n10\\n.01\\n";
// Ends in a comma so that the results can be appended. The tolerance is typed second but stands
// last here, and .012155092 reads 0.012155091999999999 because numbers are written with enough
// digits to restore the exact double.
constexpr const char* kDropCase =
    R"({"case":4,"x":0.5,"y":0.5,"xdot":0,"ydot":0,"mu":0.012155091999999999,"xll":-1.5,)"
    R"("yll":-1.5,"xur":1.5,"yur":1.5,"ti":0,"tf":10,"h":0.01,"tol":1e-08,)";

TEST(Executable, TheReportHasOneLinePerDrawingHoweverItEnds) {
    struct Row {
        std::string args;
        std::vector<std::string> lines;  // each as far as its wall time, or its start and end
    };
    // A break right at the start still gives a line here: no steps, the end equal to the start and
    // all changes zero. Typed ahead after case 1's tolerance, the same key gives no line at all.
    const std::string broken_at_start =
        std::string(kDropCase) +
        R"("accepted":0,"rejected":0,"t_end":0,"x_end":0.5,"y_end":0.5,"xdot_end":0,)"
        R"("ydot_end":0,"position_change":0,"velocity_change":0,"c_start":3.2950944358799519,)"
        R"("c_end":3.2950944358799519,"c_drift":0,"end":"break")";
    const std::vector<Row> rows = {
        {"--keys 'x1\\n1D-8\\n'", {kCase1Report}},
        {"--keys 'x1\\n1D-8\\nky\\nx1\\n1D-8\\nkn\\n'", {kCase1Report, kCase1Report}},
        {std::string("--keys '") + kDropKeys + "\\c'", {broken_at_start}},
        {"--keys 'x1\\n1D-8\\n\\c'", {}},  // the break comes before the drawing starts
        {"--max-steps 0 --keys 'x1\\n1D-8\\n'",
         {R"({"case":1,"tol":1e-08,"accepted":0,"rejected":0,"t_end":0,"x_end":0.30000016099999999,)"
          R"("y_end":0,"xdot_end":0,"ydot_end":-2.5361454970000001,"position_change":0,)"
          R"("velocity_change":0,"c_start":0.022498372287983431,"c_end":0.022498372287983431,)"
          R"("c_drift":0,"end":"max-steps")"}},
    };
    for (const Row& row : rows) {
        const output_test::OutputFolder folder;
        const Outcome o =
            run("--headless " + row.args + " --report " + shell_quoted(folder.file("r.jsonl")));
        EXPECT_EQ(o.status, 0) << row.args << o.err;
        EXPECT_EQ(report_lines_without_wall_time(output_test::slurp(folder.file("r.jsonl"))),
                  row.lines)
            << row.args;
        EXPECT_EQ(folder.names(), std::vector<std::string>{"r.jsonl"}) << row.args;
    }
}

TEST(Executable, AReportOfMaxStepsCountsThemAndEndsThere) {
    const Outcome o = run("--headless --max-steps 7 --keys 'x1\\n1D-8\\n' --report -");
    const std::vector<std::string> lines = report_lines_without_wall_time(o.out);
    // Stops the test here if there is no line, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1U) << o.out;
    // The limit counts accepted steps only: 7 accepted and 1 rejected make 8 attempts under a
    // limit of 7.
    EXPECT_TRUE(lines[0].starts_with(R"({"case":1,"tol":1e-08,"accepted":7,"rejected":1,)"))
        << lines[0];
    EXPECT_TRUE(lines[0].ends_with(R"("end":"max-steps")")) << lines[0];
}

// Every line is a JSON object that a JSON reader takes, its numbers reading back as doubles, and
// C's drift along case 1 is within what the steps' errors allow (tests/model/jacobi_test.cpp:
// 425 steps * TOL / 20 * |grad C| < 10, about 2E-6), measured by the report's own fields.
TEST(Executable, TheReportIsJsonAndCDriftsOnlyByTheIntegrationError) {
    const std::string check =
        "import json, sys\n"
        "lines = [json.loads(line) for line in sys.stdin]\n"
        "assert len(lines) == 2, lines\n"
        "case1, drop = lines\n"
        "assert case1['end'] == 'finished' and drop['end'] == 'finished', lines\n"
        "assert abs(case1['c_drift']) < 2e-6 and case1['c_drift'] != 0, case1\n"
        "assert case1['c_end'] - case1['c_start'] == case1['c_drift'], case1\n"
        "assert abs(drop['c_start'] - 3.2950944358799519) < 1e-15, drop\n"
        "assert all(isinstance(l['wall_seconds'], float) and l['wall_seconds'] >= 0 "
        "for l in lines), lines\n"
        "print('ok')\n";
    const output_test::OutputFolder folder;
    const std::string verdict = folder.file("verdict");
    const Outcome o =
        run(std::string("--headless --keys 'x1\\n1D-8\\nky\\n") + kDropKeys + "' --report -",
            Setting{"| python3 -c " + shell_quoted(check) + " >" + shell_quoted(verdict), "", {}});
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(output_test::slurp(verdict), "ok\n");
}

TEST(Executable, AReportThatCannotBeWrittenFailsWithOneLine) {
    const Outcome o = run(std::string(kCase1) + " --report -", Setting{">/dev/full", "", {}});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "trajek: cannot write standard output: No space left on device\n");
}

// Three drawings in one session, each answered Y but the last.
constexpr const char* kThreeCases =
    "--headless --keys 'x1\\n1D-8\\n y\\nx2\\n1D-8\\n y\\nx3\\n1D-8\\n'";

// One output that cannot be written is said once and dropped; the session runs to its end and the
// other outputs are as a run without the failing one writes them, the report with a line for every
// drawing, also the one during which the other output failed.
TEST(Executable, OneOutputThatCannotBeWrittenIsDroppedAndTheSessionGoesOn) {
    struct Row {
        const char* failing;  // the failing output's arguments, and the shell redirection
        const char* stdout_to;
        const char* others;  // @ is the test's folder
        const char* err;
    };
    const Row rows[] = {
        {"--trace /dev/full", "", "--report @/r.jsonl --snap @/s.png",
         "trajek: cannot write /dev/full: No space left on device\n"},
        {"--report /dev/full", "", "--trace @/t.csv --text @/t.txt",
         "trajek: cannot write /dev/full: No space left on device\n"},
        {"--trace -", ">/dev/full", "--report @/r.jsonl --text @/t.txt",
         "trajek: cannot write standard output: No space left on device\n"},
        {"--report -", ">/dev/full", "--trace @/t.csv --snap @/s.png",
         "trajek: cannot write standard output: No space left on device\n"},
    };
    for (const Row& row : rows) {
        const output_test::OutputFolder failed;
        const output_test::OutputFolder whole;
        const Outcome o =
            run(std::string(kThreeCases) + " " + row.failing + " " + failed.expand(row.others),
                {row.stdout_to, "", {}});
        const Outcome without =
            run(std::string(kThreeCases) + " " + whole.expand(row.others), {">/dev/null", "", {}});
        ASSERT_EQ(without.status, 0) << without.err;
        EXPECT_EQ(o.status, 1) << row.failing;
        EXPECT_EQ(o.err, row.err) << row.failing;
        EXPECT_EQ(failed.names(), whole.names()) << row.failing;
        for (const std::string& name : whole.names()) {
            const std::string written = output_test::slurp(failed.file(name));
            const std::string expected = output_test::slurp(whole.file(name));
            if (name == "r.jsonl") {
                EXPECT_EQ(report_lines_without_wall_time(written).size(), 3U) << row.failing;
                EXPECT_EQ(report_lines_without_wall_time(written),
                          report_lines_without_wall_time(expected))
                    << row.failing;
            } else {
                EXPECT_TRUE(written == expected) << row.failing << ": " << name << " differs";
            }
        }
    }
}

// On a full file system the trace fails, and the report then fails too: the old report stays as
// it was, rather than being replaced by one without the drawing's line.
TEST(Executable, OnAFullFileSystemAnOldReportIsNotReplacedByAnEmptyOne) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a file system needs root";
    }
    const output_test::OutputFolder folder;
    const std::string full = shell_quoted(folder.file("full"));
    const std::string kept = shell_quoted(folder.file("kept"));
    // A file system of four pages, three of them taken: the old report and the filler.
    const std::string inside =
        "mkdir " + full + " && mount -t tmpfs -o size=16k none " + full + " && printf 'old\\n' >" +
        full + "/r.jsonl && head -c 12288 " + "/dev/zero >" + full + "/filler 2>/dev/null; " +
        kTrajek + " " + kCase1 + " --trace " + full + "/t.csv --report " + full +
        "/r.jsonl; status=$?; mkdir " + kept + " && cp " + full + "/r.jsonl " + kept +
        "/ && ls -A " + full + " >" + kept + "/names; exit $status";
    const Outcome o =
        run("--version", {">/dev/null", "", [&](const std::string& command) {
                              return command + "; unshare --mount sh -c " + shell_quoted(inside);
                          }});
    if (!std::filesystem::exists(folder.file("kept/names"))) {
        GTEST_SKIP() << "no tmpfs in a mount namespace here";
    }
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("cannot write " + folder.file("full") + "/t.csv: No space left on device"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(output_test::slurp(folder.file("kept/r.jsonl")), "old\n");
    EXPECT_EQ(output_test::slurp(folder.file("kept/names")), "filler\nr.jsonl\n");
}

}  // namespace
