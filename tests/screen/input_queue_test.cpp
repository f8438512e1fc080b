// The input queue every backend keeps: keys in the order typed, an end after them or cutting them
// off, and the first end staying for good.

#include "screen/input_queue.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "screen_fixture.hpp"

namespace {

using screen::End;
using screen::EndReason;
using screen::Input;
using screen::InputQueue;
using screen::Key;
using screen::KeyCode;

Key ch(char c) {
    return {KeyCode::Char, c};
}

const End kBreak{EndReason::Break};
const End kClosed{EndReason::InputClosed};
const End kTerm{EndReason::Signal, 15};

// Everything take() gives until it gives nothing or repeats an end, at most limit entries.
std::vector<Input> drain(InputQueue& queue, int limit = 10) {
    std::vector<Input> taken;
    while (limit-- > 0) {
        const std::optional<Input> input = queue.take();
        if (!input) {
            break;
        }
        taken.push_back(*input);
        if (std::holds_alternative<End>(*input)) {
            break;
        }
    }
    return taken;
}

TEST(InputQueue, StartsEmptyAndGivesNothing) {
    InputQueue queue;
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.take(), std::nullopt);
    EXPECT_EQ(queue.reached_end(), std::nullopt);
    EXPECT_EQ(queue.end(), std::nullopt);
}

TEST(InputQueue, KeysComeOutInTheOrderTyped) {
    InputQueue queue;
    queue.push(ch('1'));
    queue.push({KeyCode::Backspace});
    queue.push({KeyCode::Enter});
    EXPECT_FALSE(queue.empty());
    EXPECT_EQ(drain(queue),
              (std::vector<Input>{ch('1'), Key{KeyCode::Backspace}, Key{KeyCode::Enter}}));
    EXPECT_TRUE(queue.empty());
}

TEST(InputQueue, ACloseIsReachedOnlyAfterTheKeysBeforeIt) {
    InputQueue queue;
    queue.push(ch('a'));
    queue.close(kClosed);
    EXPECT_FALSE(queue.empty());
    EXPECT_EQ(queue.end(), kClosed);
    EXPECT_EQ(queue.reached_end(), std::nullopt);
    EXPECT_EQ(queue.take(), Input{ch('a')});
    EXPECT_EQ(queue.reached_end(), kClosed);
}

TEST(InputQueue, AnInterruptDropsTheKeysWaiting) {
    InputQueue queue;
    queue.push(ch('a'));
    queue.push(ch('b'));
    queue.interrupt(kBreak);
    EXPECT_EQ(queue.reached_end(), kBreak);
    EXPECT_EQ(queue.take(), Input{kBreak});
}

TEST(InputQueue, TheEndStaysAndLaterKeysAreDropped) {
    InputQueue queue;
    queue.interrupt(kTerm);
    queue.push(ch('x'));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(queue.take(), Input{kTerm});
    }
    EXPECT_EQ(queue.reached_end(), kTerm);
    EXPECT_FALSE(queue.empty());
}

// Whichever way a later end comes, the first one is the reason the input ended.
TEST(InputQueue, TheFirstEndWins) {
    struct Row {
        bool first_interrupts;
        bool second_interrupts;
    };
    for (const Row row : {Row{false, false}, Row{false, true}, Row{true, false}, Row{true, true}}) {
        InputQueue queue;
        queue.push(ch('k'));
        row.first_interrupts ? queue.interrupt(kClosed) : queue.close(kClosed);
        row.second_interrupts ? queue.interrupt(kBreak) : queue.close(kBreak);
        EXPECT_EQ(queue.end(), kClosed) << row.first_interrupts << row.second_interrupts;
        EXPECT_EQ(drain(queue).back(), Input{kClosed});
    }
}

// A signal's end keeps its number, and ends of other kinds compare unequal to it.
TEST(InputQueue, ASignalEndCarriesItsNumber) {
    InputQueue queue;
    queue.close(End{EndReason::Signal, 1});
    EXPECT_EQ(queue.reached_end(), (End{EndReason::Signal, 1}));
    EXPECT_NE(queue.reached_end(), kTerm);
    EXPECT_NE(queue.reached_end(), kBreak);
}

}  // namespace
