// The gestures of a row on one screen: the rectangles a zoom and a pan show, and the way back to
// the picture before the first of them, which anything else typed forgets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/dialogue_fixture.hpp"
#include "dialogue/run_settings.hpp"
#include "explore/gesture_keys.hpp"
#include "records/drawing_progress.hpp"

namespace {

using dialogue_test::choose;
using dialogue_test::run_dialogue;
using explore::PixelRect;

// Tests the pixel arithmetic of zooms and pans by itself, then the explorer's memory of the view
// before a row of them. For the latter, a gesture yields keys, Session adds them to its script and
// reruns the dialogue, and the explorer reads the new picture from the progress record they share.
// Keys must therefore be typed before the next gesture that builds on their picture.
TEST(ZoomRect, ThePointStaysPutAndTheSizeIsDividedByTheFactor) {
    struct Case {
        double col, row, factor;
        PixelRect rect;
    };
    const std::vector<Case> table = {
        {319.5, 239.5, 1, {0, 0, 639, 479}},
        {0, 0, 2, {0, 0, 319.5, 239.5}},
        {639, 479, 2, {319.5, 239.5, 639, 479}},
        {100, 200, 0.5, {-100, -200, 1178, 758}},
        {319.5, 239.5, 1.25, {63.9, 47.9, 575.1, 431.1}},
    };
    for (const Case& c : table) {
        const PixelRect r = explore::zoom_rect(c.col, c.row, c.factor);
        EXPECT_DOUBLE_EQ(r.left, c.rect.left) << c.col << "," << c.row << " by " << c.factor;
        EXPECT_DOUBLE_EQ(r.top, c.rect.top);
        EXPECT_DOUBLE_EQ(r.right, c.rect.right);
        EXPECT_DOUBLE_EQ(r.bottom, c.rect.bottom);
    }
}

TEST(PanRect, WhatMovesRightComesInFromTheLeftByWholePixels) {
    EXPECT_EQ(explore::pan_rect(100, -40), (PixelRect{-100, 40, 539, 519}));
    // The shift is rounded before it is taken away: -0.6 becomes -1 and 2.4 becomes 2, so left is
    // 1 and top -2.
    EXPECT_EQ(explore::pan_rect(-0.6, 2.4), (PixelRect{1, -2, 640, 477}));
    EXPECT_EQ(explore::pan_rect(0.4, -0.4), (PixelRect{0, 0, 639, 479}));
}

// Case 1's finished picture, then the keys, the progress record at the wait of the last picture.
struct Session {
    records::DrawingProgress progress;
    std::string keys = choose(1);

    void type(const std::string& more) {
        keys += more;
        // Assigned in place, since an explorer made earlier refers to this object.
        progress = {};
        dialogue::RunSettings settings;
        settings.progress = &progress;
        run_dialogue(keys, settings);
        // The run is over by now, so the flag is set by hand to stand for a picture still waiting,
        // without which gestures are refused.
        progress.at_picture = true;
    }
};

TEST(Explorer, ZoomsAndPansInARowLeadBackToThePictureBeforeThem) {
    Session session;
    session.type("");
    // A copy, because type() overwrites the record.
    const records::CaseParams first = session.progress.record.start;
    explore::Explorer explorer(session.progress);
    std::string keys;
    EXPECT_FALSE(explorer.whole(keys)) << "no zoom or pan yet";
    EXPECT_FALSE(explorer.zoom(100, 100, 1, keys)) << "a zoom by 1 shows the same";
    EXPECT_FALSE(explorer.pan(0.3, -0.2, keys)) << "a pan by no whole pixel shows the same";
    EXPECT_TRUE(keys.empty());
    ASSERT_TRUE(explorer.zoom(200, 300, 2, keys));
    session.type(keys);
    // Without a real change of window here, the comparisons at the end would prove nothing.
    EXPECT_NE(session.progress.record.start.XUR, first.XUR);
    ASSERT_TRUE(explorer.pan(40, -25, keys));
    session.type(keys);
    ASSERT_TRUE(explorer.whole(keys));
    session.type(keys);
    const records::CaseParams back = session.progress.record.start;
    EXPECT_EQ(back.XLL, first.XLL);
    EXPECT_EQ(back.YLL, first.YLL);
    EXPECT_EQ(back.XUR, first.XUR);
    EXPECT_EQ(back.YUR, first.YUR);
    EXPECT_EQ(back.Y, first.Y);
    EXPECT_FALSE(explorer.whole(keys)) << "back already";
}

TEST(Explorer, ADropOrKeysTypedForgetTheWayBack) {
    Session session;
    session.type("");
    explore::Explorer explorer(session.progress);
    std::string keys;
    ASSERT_TRUE(explorer.zoom(320, 240, 1.25, keys));
    session.type(keys);
    ASSERT_TRUE(explorer.drop(320, 240, 330, 230, keys));
    session.type(keys);
    EXPECT_FALSE(explorer.whole(keys));
    // Starts a new row after the drop, so that typed() has a way back to forget.
    ASSERT_TRUE(explorer.pan(10, 10, keys));
    explorer.typed();
    EXPECT_FALSE(explorer.whole(keys));
    // Away from a picture, nothing.
    session.progress.at_picture = false;
    keys = "left as it was";
    EXPECT_FALSE(explorer.zoom(320, 240, 2, keys));
    EXPECT_FALSE(explorer.pan(10, 10, keys));
    EXPECT_FALSE(explorer.drop(320, 240, 320, 240, keys));
    EXPECT_EQ(keys, "left as it was");
}

}  // namespace
