// The waits and the pacing every interactive backend shares, on a device in the test's hands: what
// each look at the device brings is scripted, and a look that brings nothing sits out its timeout
// on the real clock, as a device's wait would.

#include "screen/interactive_backend.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <thread>
#include <vector>

#include "screen/termination_signals.hpp"

namespace screen {
namespace {

using std::chrono::milliseconds;
using Timeout = std::optional<milliseconds>;

const Key kA{KeyCode::Char, 'a'};
const Key kB{KeyCode::Char, 'b'};
const End kBreak{EndReason::Break};
// A look at the device that finds nothing.
const std::vector<Input> kNothing;

class FakeDevice final : public InteractiveBackend {
  public:
    FakeDevice(WaitTiming timing, std::deque<std::vector<Input>> looks)
        : InteractiveBackend(timing), looks_(std::move(looks)) {}

    int presents = 0;
    int yields = 0;
    std::vector<Timeout> timeouts;  // of every poll, in order

  private:
    void present(const Frame&) override { ++presents; }
    void yield_to_device() override { ++yields; }

    void poll(const Frame&, Timeout timeout) override {
        timeouts.push_back(timeout);
        if (looks_.empty()) {
            if (!timeout) {
                // The script is over: a wait without a limit would never end.
                ADD_FAILURE() << "a wait without a limit where nothing more comes";
                queue().interrupt(End{EndReason::InputClosed});
                return;
            }
            std::this_thread::sleep_for(*timeout);
            return;
        }
        for (const Input& input : looks_.front()) {
            if (const Key* key = std::get_if<Key>(&input)) {
                queue().push(*key);
            } else {
                queue().interrupt(std::get<End>(input));
            }
        }
        looks_.pop_front();
    }

    std::deque<std::vector<Input>> looks_;
};

constexpr WaitTiming kEveryLook{milliseconds{0}, milliseconds{50}};
constexpr WaitTiming kUnsliced{milliseconds{0}, std::nullopt};

// As often as a drawing in progress checks before the clock is looked at.
constexpr int kCallsPerLook = 256;

TEST(InteractiveBackend, ADrawingIsShownAndTheDeviceLookedAtOnlyWhenARedrawIsDue) {
    FakeDevice device(kEveryLook, {{kA}, {kBreak}});
    const Frame frame;
    for (int i = 0; i < kCallsPerLook - 1; ++i) {
        EXPECT_EQ(device.refresh(frame), std::nullopt);
    }
    EXPECT_EQ(device.presents, 0);
    EXPECT_TRUE(device.timeouts.empty());
    EXPECT_EQ(device.refresh(frame), std::nullopt);
    EXPECT_EQ(device.presents, 1);
    // The drawing's look lets the device run, and does not wait.
    EXPECT_EQ(device.yields, 1);
    EXPECT_EQ(device.timeouts, std::vector<Timeout>{milliseconds{0}});
    for (int i = 0; i < kCallsPerLook - 1; ++i) {
        EXPECT_EQ(device.refresh(frame), std::nullopt);
    }
    // The break, at the next look, stays the answer of every check.
    EXPECT_EQ(device.refresh(frame), kBreak);
    EXPECT_EQ(device.refresh(frame), kBreak);
    EXPECT_EQ(device.wait_input(frame), Input(kBreak));
}

TEST(InteractiveBackend, AWaitOrAnIdleRestartsTheRedrawInterval) {
    for (const bool idle : {false, true}) {
        FakeDevice device({std::chrono::hours(1), milliseconds{50}}, {{kA}});
        const Frame frame;
        if (idle) {
            EXPECT_EQ(device.idle_until(frame, Clock::now()), std::nullopt);
        } else {
            EXPECT_EQ(device.wait_input(frame), Input(kA));
        }
        const int presents = device.presents;
        for (int i = 0; i < 4 * kCallsPerLook; ++i) {
            device.refresh(frame);
        }
        EXPECT_EQ(device.presents, presents) << (idle ? "idle" : "wait");
    }
}

// A wait shows the frame and looks at the device before it reads the queue, so that a break
// typed after keys typed ahead cuts them off; then it waits in slices of the device's, or in
// one wait where the device has none.
TEST(InteractiveBackend, AWaitLooksFirstThenWaitsInTheDevicesSlices) {
    {
        FakeDevice device(kEveryLook, {{kA}, {kBreak}});
        const Frame frame;
        for (int i = 0; i < kCallsPerLook; ++i) {
            device.refresh(frame);
        }
        EXPECT_EQ(device.wait_input(frame), Input(kBreak));
    }
    for (const WaitTiming timing : {kEveryLook, kUnsliced}) {
        FakeDevice device(timing, {kNothing, kNothing, kNothing, {kA, kB}});
        const Frame frame;
        EXPECT_EQ(device.wait_input(frame), Input(kA));
        EXPECT_EQ(device.presents, 1);
        const Timeout slice = timing.wait_slice;
        EXPECT_EQ(device.timeouts, (std::vector<Timeout>{milliseconds{0}, slice, slice, slice}));
        // A key already waiting is read after one look that does not wait.
        EXPECT_EQ(device.wait_input(frame), Input(kB));
        EXPECT_EQ(device.timeouts.back(), milliseconds{0});
        // A wait's own poll is the device's turn.
        EXPECT_EQ(device.yields, 0);
    }
}

// An idle waits out its deadline in waits no longer than a slice, the last one cut to the time
// left, and keeps the keys typed meanwhile for the next read.
TEST(InteractiveBackend, AnIdleWaitsForItsDeadlineAndKeepsTheKeys) {
    FakeDevice device(kEveryLook, {kNothing, {kA}});
    const Frame frame;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(device.idle_until(frame, start + milliseconds{120}), std::nullopt);
    EXPECT_GE(Clock::now() - start, milliseconds{120});
    ASSERT_GE(device.timeouts.size(), 4U);
    EXPECT_EQ(device.timeouts.front(), milliseconds{0});
    for (std::size_t i = 1; i < device.timeouts.size(); ++i) {
        ASSERT_TRUE(device.timeouts[i]);
        EXPECT_GT(*device.timeouts[i], milliseconds{0});
        EXPECT_LE(*device.timeouts[i], milliseconds{50});
    }
    EXPECT_LT(*device.timeouts.back(), milliseconds{50});
    EXPECT_EQ(device.wait_input(frame), Input(kA));
}

// An end ends the idle at the look that brings it, however far its deadline; where the device's
// wait has no slice, the wait is for all the time left, past what any timer holds.
TEST(InteractiveBackend, AnEndEndsAnIdleAtOnce) {
    for (const WaitTiming timing : {kEveryLook, kUnsliced}) {
        FakeDevice device(timing, {{kA}, kNothing, {kBreak}});
        const Frame frame;
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(device.idle_until(frame, Clock::time_point::max()), kBreak);
        EXPECT_LT(Clock::now() - start, milliseconds{100});
        ASSERT_EQ(device.timeouts.size(), 3U);
        const milliseconds expected =
            timing.wait_slice ? *timing.wait_slice : std::chrono::hours(24 * 365 * 100);
        EXPECT_GE(device.timeouts[1], expected);
        EXPECT_EQ(device.timeouts[1], device.timeouts[2]);
    }
}

// A termination signal noted while the backend watches ends the input at the next look, ahead of
// the keys waiting, with its number.
TEST(InteractiveBackend, ATerminationSignalEndsTheInputWithItsNumber) {
    termination_signals::save();
    termination_signals::watch();
    FakeDevice device(kEveryLook, {{kA}, kNothing});
    const Frame frame;
    std::raise(SIGUSR2);
    const Input got = device.wait_input(frame);
    termination_signals::restore();
    EXPECT_EQ(got, Input(End{EndReason::Signal, SIGUSR2}));
    EXPECT_EQ(device.refresh(frame), (End{EndReason::Signal, SIGUSR2}));
}

// During a drawing, the signal is seen at the next check, not only at the next redraw.
TEST(InteractiveBackend, ATerminationSignalEndsADrawingAtTheNextCheck) {
    termination_signals::save();
    termination_signals::watch();
    FakeDevice device({std::chrono::hours(1), milliseconds{50}}, {});
    const Frame frame;
    EXPECT_EQ(device.refresh(frame), std::nullopt);
    std::raise(SIGUSR2);
    const std::optional<End> got = device.refresh(frame);
    termination_signals::restore();
    EXPECT_EQ(got, (End{EndReason::Signal, SIGUSR2}));
    EXPECT_EQ(device.presents, 0);
}

// A SIGHUP is a signal from outside while the program's terminal is there; once the terminal has
// hung up (here a pseudo-terminal whose other end is closed) it is that terminal going away, which
// the backend reads from the terminal itself: not noted, and ignored after restore(), as the
// hangup's further SIGHUPs come while the outputs are kept.
TEST(InteractiveBackend, ASighupIsASignalOnlyWhileTheTerminalIsThere) {
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGHUP, nullptr, &before), 0);
    for (const bool hung_up : {false, true}) {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0);
        termination_signals::save();
        termination_signals::watch_terminal(terminal);
        termination_signals::watch();
        if (hung_up) {
            ::close(master);
        }
        std::raise(SIGHUP);
        const int noted = termination_signals::noted();
        termination_signals::restore();
        struct sigaction after {};
        ASSERT_EQ(sigaction(SIGHUP, nullptr, &after), 0);
        EXPECT_EQ(noted, hung_up ? 0 : SIGHUP) << hung_up;
        EXPECT_EQ(after.sa_handler, hung_up ? SIG_IGN : before.sa_handler) << hung_up;
        sigaction(SIGHUP, &before, nullptr);
        ::close(terminal);
        if (!hung_up) {
            ::close(master);
        }
    }
}

}  // namespace
}  // namespace screen
