// How a run ends: the exit status, the fault report, and finish() on every way out.

#include "dialogue/program.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogue_fixture.hpp"
#include "output/output_folder.hpp"
#include "screen/program_end.hpp"

namespace {

// The headless backend, counting finish() calls (it makes one itself when the keys run out);
// optionally a fault where a key is awaited, the only way to meet one here, since the program
// itself refuses the window that would raise it.
class ProbeBackend : public backends::headless::HeadlessBackend {
  public:
    explicit ProbeBackend(std::string_view keys, bool fault_on_wait = false)
        : HeadlessBackend(backends::headless::parse_key_script(keys)),
          fault_on_wait_(fault_on_wait) {}

    screen::Input wait_input(const screen::Frame& frame) override {
        if (fault_on_wait_) {
            throw screen::Fault{7, "TEST"};
        }
        return HeadlessBackend::wait_input(frame);
    }
    void finish(const screen::Frame& frame) override {
        ++finishes;
        last_text = screen::text_dump(frame);
        HeadlessBackend::finish(frame);
    }

    int finishes = 0;
    std::string last_text;

  private:
    bool fault_on_wait_;
};

struct EndRow {
    const char* keys;
    int status;
};

TEST(Program, EndsWithStatusZeroOnN_BreakAndTheEndOfTheKeys) {
    const EndRow rows[] = {
        {"x1\\n1D-8\\nkn\\n", 0},  // the answer N
        {"x\\c", 0},               // Ctrl+Break at the menu
        {"x1\\n1D-8\\n\\c", 0},    // Ctrl+Break on the picture
        {"x2", 0},                 // keys used up
    };
    for (const EndRow& row : rows) {
        ProbeBackend backend(row.keys);
        std::string err;
        EXPECT_EQ(dialogue::run_program(backend, {}, err), row.status) << row.keys;
        EXPECT_GE(backend.finishes, 1) << row.keys;
        EXPECT_EQ(err, "") << row.keys;
    }
}

// In the headless mode a drawing reads no keys: a Ctrl+Break next in the script breaks it at its
// next check point, as the key would in a window, so even a run that would never end on its own
// ends.
TEST(Program, ABreakNextInTheScriptEndsADrawingThatWouldNeverEnd) {
    const std::string endless = dialogue_test::choose(4) +
                                "0.3\\n0\\n0\\n-2.5\\n.012155092\\n-1.25 -1.25\\n1.25 1.25\\n"
                                "0\\n1E+300\\n.01\\n";
    ProbeBackend backend(endless + "\\c");
    std::string err;
    EXPECT_EQ(dialogue::run_program(backend, {}, err), 0);
    EXPECT_EQ(backend.end(), (screen::End{screen::EndReason::Break}));
    EXPECT_EQ(err, "");
}

// A backend whose input ends by a signal sent from outside, as a terminal's would.
class SignalledBackend : public ProbeBackend {
  public:
    explicit SignalledBackend(int signal_number) : ProbeBackend(""), signal_(signal_number) {}
    screen::Input wait_input(const screen::Frame&) override {
        return screen::End{screen::EndReason::Signal, signal_};
    }
    void finish(const screen::Frame& frame) override {
        ProbeBackend::finish(frame);
        std::fputs("finished\\n", stderr);
    }

  private:
    int signal_;
};

TEST(ProgramDeathTest, ASignalFromOutsideEndsTheProgramByThatSignalAfterFinish) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGUSR1}) {
        EXPECT_EXIT(
            {
                SignalledBackend backend(signal_number);
                std::string err;
                dialogue::run_program(backend, {}, err);
            },
            testing::KilledBySignal(signal_number), "finished")
            << signal_number;
    }
}

TEST(ProgramDeathTest, ARunKilledFromOutsideLeavesNoTraceFileBehind) {
    const output_test::OutputFolder folder;
    EXPECT_EXIT(
        {
            records::Trace trace(folder.file("t.csv"));
            SignalledBackend backend(SIGTERM);
            std::string err;
            dialogue::run_program(backend, {&trace, {}, {}}, err);
        },
        testing::KilledBySignal(SIGTERM), "finished");
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

TEST(Program, AFaultIsReportedOnTheScreenAndStandardErrorAndFails) {
    ProbeBackend backend("", true);
    std::string err;
    EXPECT_EQ(dialogue::run_program(backend, {}, err), 1);
    EXPECT_EQ(err, "trajek: Error 7 at pgm-ctr: TEST\n");
    EXPECT_GE(backend.finishes, 1);
    EXPECT_NE(backend.last_text.find("Error 7 at pgm-ctr: TEST"), std::string::npos);
}

TEST(Program, TheAnswerNLeavesTheClosingQuestionOnTheLastFrame) {
    ProbeBackend backend("x3\\n1D-8\\nk  n\\n");
    std::string err;
    ASSERT_EQ(dialogue::run_program(backend, {}, err), 0);
    EXPECT_EQ(
        backend.last_text,
        dialogue_test::grid({{5, "Another selection ( y = yes, n = no )"}, {6, "?   n"}, {7, ""}}));
}

}  // namespace
