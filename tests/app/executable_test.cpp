// The trajek executable from the outside: exit statuses and what it writes where.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char ch : text) {
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    }
    return quoted + "'";
}

// How a run is set up beyond its arguments.
struct Setting {
    std::string stdout_to;  // a shell redirection of standard output; empty: a file read back
    std::string before;     // shell commands run first, in the same shell
    std::function<std::string(const std::string&)> wrap;  // wraps the whole command
};

// Runs trajek with the given shell-quoted arguments, without a display and without a terminal;
// one that hangs is stopped after 20 s (status 124).
Outcome run(const std::string& args, const Setting& setting = {}) {
    // CTest runs the cases in parallel, and other builds may run them too: each gets its own files.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name() +
                             std::string("_") + std::to_string(getpid());
    const std::filesystem::path dir = testing::TempDir();
    const auto out = dir / ("trajek_exe_" + name + ".out");
    const auto err = dir / ("trajek_exe_" + name + ".err");
    std::string command =
        setting.before + "timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u " + "SDL_VIDEODRIVER '" +
        std::string(TRAJEK_EXE) + "' " + args + " </dev/null " +
        (setting.stdout_to.empty() ? ">'" + out.string() + "'" : setting.stdout_to);
    if (setting.wrap) {
        command = setting.wrap(command);
    }
    command = "(" + command + ") 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = slurp(out);
    outcome.err = slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return outcome;
}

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
    EXPECT_TRUE(version.out.starts_with("trajek " TRAJEK_VERSION "\n")) << version.out;
}

TEST(Executable, ABadCommandLineGetsOneLineOnStandardErrorAndStatusTwo) {
    for (const char* args : {"--bogus", "--trace", "--keys x", "--headless"}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_EQ(o.out, "") << args;
        ASSERT_FALSE(o.err.empty()) << args;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << args;
    }
}

TEST(Executable, WithoutDisplayOrTerminalItNamesTheHeadlessModeAndFails) {
    const Outcome o = run("");
    EXPECT_NE(o.status, 0);
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1);
    EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
}

TEST(Executable, HeadlessWritesTheTextGridAndTheTrace) {
    const Outcome o = run("--headless --keys 'x1\\n1D-8\\n' --text - --trace -");
    EXPECT_EQ(o.status, 0);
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
        const output_test::OutputFolder folder;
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

struct FailureRow {
    const char* args;
    const char* stdout_to;
    const char* err;
};

TEST(Executable, AnOutputThatCannotBeWrittenFailsWithOneLineNamingItAndTheReason) {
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

// The folder made read-only for the run: as root, for whom permissions do not count, in a mount
// namespace of its own with the folder bound read-only; otherwise by taking its write permission.
Setting read_only(const std::string& folder) {
    if (::geteuid() != 0) {
        return {"", "chmod a-w " + shell_quoted(folder) + " && ", {}};
    }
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
    EXPECT_TRUE(o.err.starts_with("trajek: cannot write " + png + ": ")) << o.err;
    EXPECT_EQ(line_count(o.err), 1U) << o.err;
    EXPECT_TRUE(locked.names().empty());
    EXPECT_NE(output_test::slurp(open.file("t.txt")).find("    X0 =  .300000161 "),
              std::string::npos);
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
        output::write_output_file(folder.file(row.failing), "old\n");
        const char* limit = std::string(row.failing) == "a.png" ? "1" : "8";
        const Outcome o = run(std::string(kCase1) + " " + folder.expand(row.args),
                              {"", std::string("trap '' XFSZ; ulimit -f ") + limit + "; ", {}});
        EXPECT_EQ(o.status, 1) << row.args;
        EXPECT_EQ(o.err, "trajek: cannot write " + folder.file(row.failing) + ": File too large\n");
        EXPECT_EQ(output_test::slurp(folder.file(row.failing)), "old\n");
        EXPECT_NE(output_test::slurp(folder.file("t.txt")).find("    X0 =  .300000161 "),
                  std::string::npos);
        EXPECT_EQ(folder.names(), (std::vector<std::string>{row.failing, "t.txt"}));
    }
}

TEST(Executable, TheTraceIsKeptWholeHoweverTheRunEnds) {
    struct Row {
        const char* keys;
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
        EXPECT_EQ(o.status, 0) << row.keys;
        EXPECT_EQ(line_count(output_test::slurp(folder.file("t.csv"))), row.lines) << row.keys;
        EXPECT_EQ(folder.names(), std::vector<std::string>{"t.csv"}) << row.keys;
    }
}

TEST(Executable, TwoOutputsToOneFileAreRefusedAndTheFileIsLeftAlone) {
    const output_test::OutputFolder folder;
    output::write_output_file(folder.file("f"), "old\n");
    std::filesystem::create_hard_link(folder.file("f"), folder.file("h"));
    for (const char* outputs : {"--trace @/f --text @/f", "--snap @/f --trace @/./f",
                                "--snap @/h --text @/f", "--text=@/f --trace=@/sub/../f"}) {
        const Outcome o = run(std::string(kCase1) + " " + folder.expand(outputs));
        EXPECT_EQ(o.status, 2) << outputs;
        EXPECT_NE(o.err.find("are the same file"), std::string::npos) << o.err;
        EXPECT_EQ(line_count(o.err), 1U) << o.err;
        EXPECT_EQ(output_test::slurp(folder.file("f")), "old\n") << outputs;
    }
}

TEST(Executable, RawControlBytesInTheKeysAreRefused) {
    struct Row {
        const char* keys;
        const char* advice;
    };
    const Row rows[] = {
        {"x1\n", "use \\n for Enter"},       {"x1\r", "use \\n for Enter"},
        {"x\x1b[2J", "use \\e for Esc"},     {"x\a", "it is no key"},
        {"x1\x7f", "use \\b for Backspace"},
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
    EXPECT_EQ(line_count(output_test::slurp(folder.file("t.csv"))), 1U + 1U + 100000U);
}

TEST(Executable, TheCommandLineTheGnuWay) {
    const Outcome joined = run("--headless --keys=x --text=-");
    EXPECT_EQ(joined.status, 0);
    EXPECT_NE(joined.out.find("Main Menu"), std::string::npos) << joined.out;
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

}  // namespace
