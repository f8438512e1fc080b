// The paced drawing: every accepted point is shown and then held until its orbit time at the
// pace, measured from the start of the drawing. A backend that records each wait instead of
// waiting shows the deadlines, the picture presented at each, and what becomes of keys and breaks.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialogue/builtin_setup.hpp"
#include "dialogue/orbit_display.hpp"
#include "integrate/rkf45.hpp"
#include "screen/backend.hpp"
#include "screen/input_queue.hpp"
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

}  // namespace
