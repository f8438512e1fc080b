// A paused drawing, on a device in the test's hands: each look at the device brings what the
// script says (keys, ends, the pause key), and a look that brings nothing sits out its timeout on
// the real clock, as a device's wait would. What is checked is the policy every backend shares:
// the drawing holds, its clock stands still, keys wait, and an end is not held up.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>
#include <variant>
#include <vector>

#include "screen/interactive_backend.hpp"

namespace screen {
namespace {

using std::chrono::milliseconds;
using Timeout = std::optional<milliseconds>;

struct PauseKey {};
// The input ends after the keys already waiting, as a script's end does.
struct CloseAfterKeys {
    End end;
};
using Event = std::variant<Key, End, PauseKey, CloseAfterKeys>;
using Look = std::vector<Event>;

const Key kA{KeyCode::Char, 'a'};
const Key kGo{KeyCode::Enter};
const End kBreak{EndReason::Break};
const End kClosed{EndReason::InputClosed};
const Look kNothing;
const Look kPause{PauseKey{}};

constexpr milliseconds kSlice{30};
constexpr int kCallsPerLook = 256;

class ScriptedDevice final : public InteractiveBackend {
  public:
    explicit ScriptedDevice(std::deque<Look> looks)
        : InteractiveBackend({milliseconds{0}, kSlice}), looks_(std::move(looks)) {
        looks_.push_front({kGo});
    }

    // The answer of the prompt that starts a drawing, as the program has before every drawing.
    void start_drawing(const Frame& frame) {
        EXPECT_EQ(wait_input(frame), Input(kGo));
        polls.clear();
        presents = 0;
    }

    struct Poll {
        Clock::time_point drawing_time;
        bool paused;
    };
    std::vector<Poll> polls;  // as each poll found the backend, before its look
    std::vector<bool> pause_changes;
    int presents = 0;

    using InteractiveBackend::paused;

  private:
    void present(const Frame&) override { ++presents; }
    void pause_changed(bool now_paused) override { pause_changes.push_back(now_paused); }

    void poll(const Frame&, Timeout timeout) override {
        polls.push_back({drawing_time(), paused()});
        if (looks_.empty()) {
            if (!timeout) {
                ADD_FAILURE() << "a wait without a limit where nothing more comes";
                queue().interrupt(kClosed);
                return;
            }
            std::this_thread::sleep_for(*timeout);
            return;
        }
        if (looks_.front().empty() && timeout) {
            std::this_thread::sleep_for(*timeout);
        }
        for (const Event& event : looks_.front()) {
            if (const Key* key = std::get_if<Key>(&event)) {
                queue().push(*key);
            } else if (const End* end = std::get_if<End>(&event)) {
                queue().interrupt(*end);
            } else if (const auto* close = std::get_if<CloseAfterKeys>(&event)) {
                queue().close(close->end);
            } else {
                toggle_pause();
            }
        }
        looks_.pop_front();
    }

    std::deque<Look> looks_;
};

// Runs check points, as a drawing does, until the first redraw has looked at the device.
std::optional<End> one_redraw(ScriptedDevice& device, const Frame& frame) {
    std::optional<End> end;
    for (int i = 0; i < kCallsPerLook && !end; ++i) {
        end = device.refresh(frame);
    }
    return end;
}

// The pause key at a redraw holds the drawing there, in waits of the device's slice, until the
// key comes again; the drawing's clock stands still all that while, and the keys typed meanwhile
// wait for the next read.
TEST(DrawingPause, AtARedrawTheDrawingHoldsAndItsClockStandsStillUntilResumed) {
    ScriptedDevice device({kPause, kNothing, kNothing, {kA}, kNothing, kPause});
    const Frame frame;
    device.start_drawing(frame);
    const Clock::time_point start = Clock::now();
    const Clock::time_point drawing_start = device.drawing_time();
    EXPECT_EQ(one_redraw(device, frame), std::nullopt);
    const auto wall = Clock::now() - start;
    const auto drawn = device.drawing_time() - drawing_start;
    EXPECT_FALSE(device.paused());
    ASSERT_EQ(device.polls.size(), 6U);
    // The first look, the redraw's own, found no pause yet; every look after it was made while
    // paused, and the clock of each was that of the moment of the pause.
    EXPECT_FALSE(device.polls[0].paused);
    for (std::size_t i = 1; i < device.polls.size(); ++i) {
        EXPECT_TRUE(device.polls[i].paused) << i;
        EXPECT_EQ(device.polls[i].drawing_time, device.polls[1].drawing_time) << i;
    }
    // Three sliced waits were sat out paused: the wall clock ran them, the drawing's did not.
    EXPECT_GE(wall, 3 * kSlice);
    EXPECT_LT(drawn, kSlice);
    EXPECT_EQ(device.pause_changes, (std::vector<bool>{true, false}));
    // The frame was shown at the redraw and again as it was paused.
    EXPECT_EQ(device.presents, 2);
    EXPECT_EQ(device.wait_input(frame), Input(kA));
}

// Whatever ends the input ends a pause at the look that brings it: a break, the terminal gone,
// or a script's end after the keys typed before it.
TEST(DrawingPause, AnEndIsNotHeldUpByAPause) {
    struct Row {
        const char* name;
        Look ending;
        std::optional<End> refresh;  // what the drawing's check answers
        Input next;                  // what a read after it gets
    };
    const std::vector<Row> rows{
        {"break", {kA, kBreak}, kBreak, kBreak},
        {"closed", {kClosed}, kClosed, kClosed},
        {"closed after a key", {kA, CloseAfterKeys{kClosed}}, std::nullopt, kA},
    };
    for (const Row& row : rows) {
        ScriptedDevice device({kPause, kNothing, row.ending, kNothing, kNothing, kNothing});
        const Frame frame;
        device.start_drawing(frame);
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(one_redraw(device, frame), row.refresh) << row.name;
        EXPECT_LT(Clock::now() - start, 5 * kSlice) << row.name;
        EXPECT_FALSE(device.paused()) << row.name;
        EXPECT_EQ(device.wait_input(frame), row.next) << row.name;
    }
}

// A paced wait paused for a while ends that much later on the wall clock, and at its deadline on
// the drawing's: the points after it keep their spacing.
TEST(DrawingPause, APausedIdleEndsAtItsDeadlineOnTheDrawingsClock) {
    ScriptedDevice device({kNothing, kPause, kNothing, kNothing, kNothing, kPause});
    const Frame frame;
    device.start_drawing(frame);
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = device.drawing_time() + milliseconds{60};
    EXPECT_EQ(device.idle_until(frame, deadline), std::nullopt);
    EXPECT_GE(device.drawing_time(), deadline);
    // The pause came at once, and three sliced waits were sat out paused.
    EXPECT_GE(Clock::now() - start, milliseconds{60} + 3 * kSlice);
    EXPECT_LT(device.drawing_time() - deadline, 2 * kSlice);
}

// At a prompt there is no drawing: the pause key changes nothing, and the drawing after the
// prompt is not held.
TEST(DrawingPause, ThePauseKeyAtAPromptIsIgnored) {
    ScriptedDevice device({kPause, kNothing, {kA}, kNothing});
    const Frame frame;
    device.start_drawing(frame);
    EXPECT_EQ(device.wait_input(frame), Input(kA));
    EXPECT_FALSE(device.paused());
    EXPECT_TRUE(device.pause_changes.empty());
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(one_redraw(device, frame), std::nullopt);
    EXPECT_LT(Clock::now() - start, 3 * kSlice);
    EXPECT_LT(std::chrono::abs(device.drawing_time() - Clock::now()), milliseconds{5});
}

// The key twice within one look pauses and resumes: nothing is held.
TEST(DrawingPause, TheKeyTwiceInOneLookHoldsNothing) {
    ScriptedDevice device({{PauseKey{}, PauseKey{}}, kNothing});
    const Frame frame;
    device.start_drawing(frame);
    EXPECT_EQ(one_redraw(device, frame), std::nullopt);
    EXPECT_EQ(device.polls.size(), 1U);
    EXPECT_EQ(device.pause_changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace screen
