// The notice a backend shows outside the screen: there from the moment it is shown for exactly
// its time, taken down once, and a wait cut to end when it does.

#include "screen/notice.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using screen::Clock;
using std::chrono::milliseconds;

const Clock::time_point kShown{std::chrono::hours(1)};

TEST(Notice, StaysForItsTimeAndIsTakenDownOnce) {
    screen::Notice notice;
    EXPECT_FALSE(notice.expire(kShown));  // none shown
    notice.show(screen::saved_notice("/tmp/a.png"), kShown);
    EXPECT_EQ(notice.text(), "saved /tmp/a.png");
    EXPECT_FALSE(notice.expire(kShown + screen::kNoticeTime - std::chrono::nanoseconds(1)));
    EXPECT_EQ(notice.text(), "saved /tmp/a.png");
    EXPECT_TRUE(notice.expire(kShown + screen::kNoticeTime));
    EXPECT_EQ(notice.text(), "");
    EXPECT_FALSE(notice.expire(kShown + 2 * screen::kNoticeTime));
}

TEST(Notice, ANewNoticeReplacesTheOldAndStaysItsWholeTime) {
    screen::Notice notice;
    notice.show("first", kShown);
    notice.show("second", kShown + milliseconds(1500));
    EXPECT_FALSE(notice.expire(kShown + screen::kNoticeTime));
    EXPECT_EQ(notice.text(), "second");
    EXPECT_TRUE(notice.expire(kShown + milliseconds(1500) + screen::kNoticeTime));
}

TEST(Notice, AWaitEndsNoLaterThanTheNotice) {
    struct Case {
        std::optional<milliseconds> timeout;
        Clock::duration since_shown;
        std::optional<milliseconds> cut;
    };
    const Case cases[] = {
        {std::nullopt, {}, milliseconds(2000)},        // forever: until the notice ends
        {milliseconds(5000), {}, milliseconds(2000)},  // longer than the notice
        {milliseconds(300), {}, milliseconds(300)},    // shorter: as it was
        {milliseconds(0), {}, milliseconds(0)},        // no wait stays none
        {std::nullopt, std::chrono::microseconds(1999'001), milliseconds(1)},  // rounded up
        {std::nullopt, milliseconds(2500), milliseconds(0)},  // overdue: not at all
    };
    for (const Case& c : cases) {
        screen::Notice notice;
        EXPECT_EQ(notice.cut(c.timeout, kShown + c.since_shown), c.timeout);  // none shown
        notice.show("saved x", kShown);
        EXPECT_EQ(notice.cut(c.timeout, kShown + c.since_shown), c.cut)
            << (c.timeout ? c.timeout->count() : -1) << " ms, " << c.since_shown.count();
    }
}

}  // namespace
