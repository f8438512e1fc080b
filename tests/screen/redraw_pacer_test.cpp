// The redraw pacer on a clock the test moves by hand: it looks at the clock only every few
// calls, and then says yes at most once per interval.

#include "screen/redraw_pacer.hpp"

#include <gtest/gtest.h>

namespace screen {
namespace {

struct FakeClock {
    using duration = std::chrono::milliseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<FakeClock>;
    static constexpr bool is_steady = true;
    static inline time_point current{duration{1000}};
    static inline int reads = 0;
    static time_point now() {
        ++reads;
        return current;
    }
};

class Pacer : public testing::Test {
  protected:
    void SetUp() override {
        FakeClock::current = FakeClock::time_point{FakeClock::duration{1000}};
        FakeClock::reads = 0;
    }
    // How many of the next calls say a redraw is due.
    static int due_count(RedrawPacer<FakeClock>& pacer, int calls) {
        int due = 0;
        for (int i = 0; i < calls; ++i) {
            due += pacer.due() ? 1 : 0;
        }
        return due;
    }
};

TEST_F(Pacer, LooksAtTheClockOnlyEveryFewCalls) {
    RedrawPacer<FakeClock> pacer(std::chrono::milliseconds(33), 4);
    EXPECT_EQ(due_count(pacer, 3), 0);
    EXPECT_EQ(FakeClock::reads, 0);
    EXPECT_TRUE(pacer.due());  // the 4th call: the first redraw is due at once
    EXPECT_EQ(FakeClock::reads, 1);
    EXPECT_EQ(due_count(pacer, 400), 0);  // the clock stands still
    EXPECT_EQ(FakeClock::reads, 101);
}

TEST_F(Pacer, AtMostOncePerInterval) {
    RedrawPacer<FakeClock> pacer(std::chrono::milliseconds(33), 4);
    EXPECT_EQ(due_count(pacer, 4), 1);
    FakeClock::current += std::chrono::milliseconds(32);
    EXPECT_EQ(due_count(pacer, 40), 0);
    FakeClock::current += std::chrono::milliseconds(1);
    EXPECT_EQ(due_count(pacer, 40), 1);
}

TEST_F(Pacer, RestartPutsOffTheNextRedraw) {
    RedrawPacer<FakeClock> pacer(std::chrono::milliseconds(33), 4);
    FakeClock::current += std::chrono::milliseconds(500);
    pacer.restart();
    FakeClock::current += std::chrono::milliseconds(20);
    EXPECT_EQ(due_count(pacer, 40), 0);
    FakeClock::current += std::chrono::milliseconds(13);
    EXPECT_EQ(due_count(pacer, 4), 1);
}

}  // namespace
}  // namespace screen
