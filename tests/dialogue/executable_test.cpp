// The trajek executable from the outside: exit statuses and what it writes where.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Starts the built executable through the shell and checks its exit status and both output
// streams. Each call of run sends the streams to temporary files, reads them back with slurp,
// deletes them and returns everything in an Outcome. The tests then compare whole texts or look
// for fixed parts in them.
struct Outcome {
    // Exit codes run from 0 to 255, so -1 marks a run without a normal exit.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs trajek with the given shell-quoted arguments, without a display and without a terminal;
// one that hangs is stopped after 20 s (status 124).
Outcome run(const std::string& args) {
    // CTest runs the cases in parallel, and other builds may run them too: each gets its own files.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name() +
                             std::string("_") + std::to_string(getpid());
    const std::filesystem::path dir = testing::TempDir();
    // Two runs within one test share these names, which works because each run deletes its files
    // before the next starts.
    const auto out = dir / ("trajek_exe_" + name + ".out");
    const auto err = dir / ("trajek_exe_" + name + ".err");
    // args is spliced in unquoted, so callers quote what the shell must not touch.
    const std::string command =
        "timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
        std::string(TRAJEK_EXE) + "' " + args + " </dev/null >'" + out.string() + "' 2>'" +
        err.string() + "'";
    // system returns an encoded wait status, not the exit code: on Linux, exit code 2 arrives as
    // 512.
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = slurp(out);
    outcome.err = slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return outcome;
}

TEST(Executable, HelpAndVersionGoToStandardOutput) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: trajek")) << help.out;
    EXPECT_EQ(help.err, "");
    const Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "trajek " TRAJEK_VERSION "\n");
}

TEST(Executable, ABadCommandLineGetsOneLineOnStandardErrorAndStatusTwo) {
    for (const char* args : {"--bogus", "--trace", "--keys x", "--headless"}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_EQ(o.out, "") << args;
        ASSERT_FALSE(o.err.empty()) << args;
        // The first newline must be the last character, so there is exactly one line. Without the
        // emptiness check above, empty text would pass, since npos equals 0 - 1 in size_t.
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
    // The single quotes keep the shell from eating the backslashes of the key script. Both outputs
    // share standard output, with the trace first.
    const Outcome o = run("--headless --keys 'x1\\n1D-8\\n' --text - --trace -");
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.starts_with("t,x,xdot,y,ydot\n0.0043")) << o.out.substr(0, 40);
    EXPECT_NE(o.out.find("\n    X0 =  .300000161 "), std::string::npos);
    EXPECT_EQ(o.err, "");
}

TEST(Executable, AnUnwritableTraceFileFailsBeforeAnythingRuns) {
    // The arguments themselves are valid, hence status 1 and not the 2 of a bad command line.
    const Outcome o = run("--headless --keys x --trace /nonexistent/dir/t.csv");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "trajek: cannot write the trace file /nonexistent/dir/t.csv\n");
}

}  // namespace
