// The paced drawing: every accepted point is shown and then held until its orbit time at the
// pace, measured from the start of the drawing. A backend that records each wait instead of
// waiting shows the deadlines, the picture presented at each, and what becomes of keys and breaks.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/builtin_setup.hpp"
#include "dialogue/orbit_display.hpp"
#include "integrate/rkf45.hpp"
#include "output/output_folder.hpp"
#include "screen/backend.hpp"
#include "screen/input_queue.hpp"
#include "screen/interactive_backend.hpp"
#include "screen/program_end.hpp"
#include "screen/screen.hpp"
#include "screen/screen_fixture.hpp"

namespace {

using screen::Clock;
using std::chrono::nanoseconds;

// FNV-1a over the pixels: the picture presented at a wait, without a copy of every frame.
std::uint64_t picture_of(const screen::Frame& frame) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const std::uint8_t px : frame.pixels) {
        hash = (hash ^ px) * 1099511628211ULL;
    }
    return hash;
}

// Keys typed ahead, then the end once they are used up, as the headless mode; each wait is
// recorded and returns at once, and on a chosen wait a key is typed or a break comes.
class WaitRecorder final : public screen::Backend {
  public:
    struct Wait {
        Clock::time_point deadline;
        Clock::time_point called;
        std::uint64_t picture;
    };

    explicit WaitRecorder(const std::vector<screen::Key>& typed_ahead = {}) {
        for (const screen::Key key : typed_ahead) {
            input_.push(key);
        }
    }

    std::optional<screen::End> refresh(const screen::Frame&) override {
        return input_.reached_end();
    }
    screen::Input wait_input(const screen::Frame&) override {
        if (input_.empty()) {
            input_.close(screen_test::kKeysUsedUp);
        }
        return *input_.take();
    }
    std::optional<screen::End> idle_until(const screen::Frame& frame,
                                          Clock::time_point deadline) override {
        waits.push_back({deadline, Clock::now(), picture_of(frame)});
        if (waits.size() == key_at) {
            input_.push(key);
        }
        if (waits.size() == break_at) {
            input_.interrupt(screen_test::kBreak);
        }
        return input_.reached_end();
    }

    std::vector<Wait> waits;
    std::size_t key_at = 0;  // counted from 1; 0 never
    screen::Key key{};
    std::size_t break_at = 0;

  private:
    screen::InputQueue input_;
};

dialogue::DialogueState builtin(std::int16_t SEL, bool backwards = false) {
    dialogue::DialogueState state;
    state.NEQ = 4;
    state.SEL = SEL;
    state.TOL = 1e-8;
    dialogue::set_builtin_case(SEL, state.params);
    if (backwards) {
        state.params.TF = -state.params.TF;
    }
    return state;
}

// The times of the accepted steps, from the integration alone.
std::vector<double> step_times(dialogue::DialogueState state) {
    std::vector<double> times;
    records::CaseParams& p = state.params;
    integrate::RKF45(state.NEQ, p.TI, p.TF, p.H, state.TOL, p.Y,
                     [&times](double t, const model::State&) {
                         times.push_back(t);
                         return true;
                     });
    return times;
}

// The picture an unpaced drawing leaves, after max_steps points or all of them.
std::uint64_t unpaced_picture(std::int16_t SEL, bool backwards,
                              std::optional<std::int64_t> max_steps = {}) {
    WaitRecorder backend;
    screen::Screen screen(backend);
    dialogue::DialogueState state = builtin(SEL, backwards);
    dialogue::draw_orbit(screen, state, dialogue::RunSettings{nullptr, max_steps, {}});
    EXPECT_TRUE(backend.waits.empty());
    return picture_of(screen.frame());
}

constexpr double kSlowPace = 1000.0;  // s per unit: every deadline lies ahead of the recorder

struct PacedCase {
    std::int16_t SEL;
    bool backwards;
};

void PrintTo(const PacedCase& c, std::ostream* os) {
    *os << "case " << c.SEL << (c.backwards ? " backwards" : "");
}

class PacedDrawing : public testing::TestWithParam<PacedCase> {};

TEST_P(PacedDrawing, EachPointIsShownThenHeldUntilItsOrbitTimeAtThePace) {
    const auto [SEL, backwards] = GetParam();
    const dialogue::DialogueState initial = builtin(SEL, backwards);
    const std::vector<double> times = step_times(initial);
    ASSERT_GT(times.size(), 300U);

    WaitRecorder backend;
    screen::Screen screen(backend);
    dialogue::DialogueState state = initial;
    const Clock::time_point before = Clock::now();
    dialogue::draw_orbit(screen, state, dialogue::RunSettings{nullptr, {}, kSlowPace});
    const auto& waits = backend.waits;
    ASSERT_EQ(waits.size(), times.size());

    // The drawing started between the call and the first wait; deadlines run on from there at
    // the pace, each within the rounding of its conversion to clock ticks.
    const auto offset = [&](std::size_t i) {
        return std::chrono::duration<double>(std::fabs(times[i] - initial.params.TI) * kSlowPace);
    };
    const Clock::time_point start =
        waits[0].deadline - std::chrono::duration_cast<nanoseconds>(offset(0));
    EXPECT_LE(before, start);
    EXPECT_LE(start, waits[0].called);
    for (std::size_t i = 1; i < waits.size(); ++i) {
        ASSERT_GT(waits[i].deadline, waits[i - 1].deadline) << i;
        const auto expected = start + std::chrono::duration_cast<nanoseconds>(offset(i));
        ASSERT_LE(std::chrono::abs(waits[i].deadline - expected), nanoseconds(1)) << i;
    }

    // At each wait the screen holds exactly the points up to this one, as an unpaced drawing
    // stopped there does.
    for (const std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{3}, waits.size() / 2,
                                waits.size() - 1, waits.size()}) {
        EXPECT_EQ(waits[n - 1].picture,
                  unpaced_picture(SEL, backwards, static_cast<std::int64_t>(n)))
            << n;
    }
    EXPECT_EQ(picture_of(screen.frame()), unpaced_picture(SEL, backwards));
    EXPECT_EQ(state.params.TI, initial.params.TF);
}

INSTANTIATE_TEST_SUITE_P(BuiltinCases, PacedDrawing,
                         testing::Values(PacedCase{1, false}, PacedCase{1, true},
                                         PacedCase{2, false}, PacedCase{3, false}));

TEST(PacedDrawingEnds, APaceTooFastForTheDrawingNeverWaits) {
    WaitRecorder backend;
    screen::Screen screen(backend);
    dialogue::DialogueState state = builtin(1);
    dialogue::draw_orbit(screen, state, dialogue::RunSettings{nullptr, {}, 1e-15});
    EXPECT_TRUE(backend.waits.empty());
    EXPECT_EQ(picture_of(screen.frame()), unpaced_picture(1, false));
}

TEST(PacedDrawingEnds, AMomentBeyondTheClocksRangeIsWaitedForAsNever) {
    WaitRecorder backend;
    screen::Screen screen(backend);
    dialogue::DialogueState state = builtin(1);
    state.params.TF = 1e300;
    dialogue::draw_orbit(screen, state, dialogue::RunSettings{nullptr, 3, 1e300});
    ASSERT_EQ(backend.waits.size(), 3U);
    for (const WaitRecorder::Wait& wait : backend.waits) {
        EXPECT_EQ(wait.deadline, Clock::time_point::max());
    }
}

TEST(PacedDrawingEnds, ABoundedDrawingHoldsItsLastPointToo) {
    WaitRecorder backend;
    screen::Screen screen(backend);
    dialogue::DialogueState state = builtin(1);
    dialogue::draw_orbit(screen, state, dialogue::RunSettings{nullptr, 100, kSlowPace});
    ASSERT_EQ(backend.waits.size(), 100U);
    EXPECT_EQ(backend.waits.back().picture, unpaced_picture(1, false, 100));
}

TEST(PacedDrawingEnds, ABreakDuringAWaitEndsTheDrawingThere) {
    WaitRecorder backend;
    backend.break_at = 50;
    screen::Screen screen(backend);
    dialogue::DialogueState state = builtin(1);
    const auto end = screen_test::end_of([&] {
        dialogue::display_orbit(screen, state, dialogue::RunSettings{nullptr, {}, kSlowPace});
    });
    EXPECT_EQ(end, screen_test::kBreak);
    EXPECT_EQ(backend.waits.size(), 50U);
    EXPECT_EQ(picture_of(screen.frame()), unpaced_picture(1, false, 50));
}

TEST(PacedDrawingEnds, KeysTypedBeforeAndDuringTheDrawingWaitForTheReadsAfterIt) {
    const screen::Key ahead{screen::KeyCode::Char, 'a'};
    const screen::Key during{screen::KeyCode::Char, 'b'};
    WaitRecorder backend({ahead});
    backend.key_at = 100;
    backend.key = during;
    screen::Screen screen(backend);
    dialogue::DialogueState state = builtin(1);
    // The key typed ahead ends the finished picture; the one typed meanwhile is read next.
    dialogue::display_orbit(screen, state, dialogue::RunSettings{nullptr, {}, kSlowPace});
    EXPECT_EQ(backend.waits.size(), 424U);
    EXPECT_FALSE(screen.frame().graphics());
    EXPECT_EQ(screen.wait_key(), during);
    EXPECT_EQ(screen_test::end_of([&] { screen.wait_key(); }), screen_test::kKeysUsedUp);
}

// A device with a user who pauses a paced drawing for a while: the pause key at the pause_at-th
// look, and again after hold looks made while paused, each sitting out its timeout on the real
// clock as a device's wait would.
class PausingDevice final : public screen::InteractiveBackend {
  public:
    PausingDevice(int pause_at, int hold)
        : InteractiveBackend({screen::kDisplayFrame, std::chrono::milliseconds{20}}),
          pause_at_(pause_at),
          hold_(hold) {
        queue().push({screen::KeyCode::Enter});
        (void)wait_input(screen::Frame{});  // the prompt before the drawing
    }

    int paused_looks = 0;
    std::uint64_t picture_at_pause = 0;
    Clock::duration paused_for{};

  private:
    void present(const screen::Frame&) override {}
    void poll(const screen::Frame& frame,
              std::optional<std::chrono::milliseconds> timeout) override {
        ++looks_;
        if (looks_ == pause_at_) {
            picture_at_pause = picture_of(frame);
            paused_at_ = Clock::now();
            toggle_pause();
            return;
        }
        if (timeout) {
            std::this_thread::sleep_for(*timeout);
        }
        if (paused() && ++paused_looks == hold_) {
            paused_for = Clock::now() - paused_at_;
            toggle_pause();
        }
    }

    int pause_at_;
    int hold_;
    int looks_ = 0;
    Clock::time_point paused_at_{};
};

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double wall_seconds_of(const std::string& report) {
    const std::string key = "\"wall_seconds\":";
    const std::size_t at = report.find(key);
    EXPECT_NE(at, std::string::npos) << report;
    return at == std::string::npos ? 0.0 : std::strtod(report.c_str() + at + key.size(), nullptr);
}

// Paused for a while in the middle, a paced drawing goes on from where it stood, at its pace,
// and leaves the picture and the trace an unpaused drawing leaves; its report's wall time counts
// the pause.
TEST(PausedDrawing, GoesOnAtItsPaceAndEndsAsTheUnpausedOne) {
    const output_test::OutputFolder folder;
    const auto run = [&](const std::string& name, screen::Backend& backend) {
        screen::Screen screen(backend);
        dialogue::DialogueState state = builtin(1);
        const double pace = 0.3 / std::fabs(state.params.TF - state.params.TI);
        records::Trace trace(folder.file(name + ".csv"));
        records::Report report(folder.file(name + ".jsonl"));
        dialogue::draw_orbit(screen, state, dialogue::RunSettings{&trace, {}, pace, &report});
        trace.finish();
        report.finish();
        return picture_of(screen.frame());
    };
    WaitRecorder unpaused;
    const std::uint64_t picture = run("unpaused", unpaused);
    PausingDevice device(8, 10);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(run("paused", device), picture);
    const std::chrono::duration<double> wall = Clock::now() - start;
    ASSERT_EQ(device.paused_looks, 10);
    EXPECT_NE(device.picture_at_pause, picture) << "the pause came after the drawing";
    EXPECT_GE(device.paused_for, 10 * std::chrono::milliseconds{20});
    // The 0.3 s of the pace were all drawn after the pause as before it, not made up for.
    EXPECT_GE(wall, std::chrono::duration<double>(0.3) + device.paused_for);
    EXPECT_EQ(file_text(folder.file("paused.csv")), file_text(folder.file("unpaused.csv")));
    EXPECT_GE(wall_seconds_of(file_text(folder.file("paused.jsonl"))),
              0.3 + std::chrono::duration<double>(device.paused_for).count());
}

}  // namespace
