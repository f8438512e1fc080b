// The mouse's gestures made of hand-made presses, releases and turns of the wheel.

#include "backends/window/mouse_gestures.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace backends::window {
namespace {

using Kind = Gesture::Kind;
using std::chrono::milliseconds;

struct Click {
    Button pressed;
    int col, row;
    Button released;
    int to_col, to_row;
    std::optional<Gesture> expected;
};

std::string kind_name(const std::optional<Gesture>& g) {
    if (!g) {
        return "none";
    }
    switch (g->kind) {
        case Kind::Zoom:
            return "zoom";
        case Kind::Pan:
            return "pan";
        case Kind::Drop:
            return "drop";
        case Kind::Whole:
            return "whole";
    }
    return "?";
}

TEST(MouseGestures, APressAndItsReleaseMakeOneGesture) {
    constexpr int slop = kDragSlop_px;
    const std::vector<Click> table = {
        // A left click is nothing; a left drag pans by how far it went, either way.
        {Button::Left, 100, 100, Button::Left, 100 + slop - 1, 100 - slop + 1, std::nullopt},
        {Button::Left, 100, 100, Button::Left, 100 + slop, 100, Gesture{Kind::Pan, slop, 0}},
        {Button::Left, 300, 250, Button::Left, 380, 200, Gesture{Kind::Pan, 80, -50}},
        // A right press drops on its pixel; its drag is the velocity's tip, a short one none.
        {Button::Right, 250, 200, Button::Right, 290, 170, Gesture{Kind::Drop, 250, 200, 290, 170}},
        {Button::Right, 250, 200, Button::Right, 253, 196, Gesture{Kind::Drop, 250, 200, 250, 200}},
        {Button::Middle, 5, 5, Button::Middle, 600, 400, Gesture{Kind::Whole}},
        // A release of another button than the one pressed is none.
        {Button::Left, 100, 100, Button::Right, 300, 300, std::nullopt},
    };
    for (const Click& c : table) {
        MouseGestures mouse;
        mouse.down({c.pressed, c.col, c.row});
        const std::optional<Gesture> got = mouse.up({c.released, c.to_col, c.to_row});
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row) + " to " +
                     std::to_string(c.to_col) + "," + std::to_string(c.to_row));
        ASSERT_EQ(kind_name(got), kind_name(c.expected));
        if (got) {
            EXPECT_EQ(got->col, c.expected->col);
            EXPECT_EQ(got->row, c.expected->row);
            EXPECT_EQ(got->tip_col, c.expected->tip_col);
            EXPECT_EQ(got->tip_row, c.expected->tip_row);
        }
        EXPECT_FALSE(mouse.up({c.released, c.to_col, c.to_row})) << "a release without a press";
    }
}

TEST(MouseGestures, TheWheelsTurnsAreOneZoomOnceItRests) {
    MouseGestures mouse;
    const screen::Clock::time_point t0{};
    EXPECT_FALSE(mouse.rested(t0 + milliseconds(1000))) << "no turn yet";
    mouse.turn(WheelTurn{1}, 100, 200, t0);
    mouse.turn(WheelTurn{1}, 101, 201, t0 + milliseconds(100));
    mouse.turn(WheelTurn{0.5}, 200.5F, 300.5F, t0 + milliseconds(200));
    EXPECT_FALSE(mouse.rested(t0 + milliseconds(200) + kWheelRest - milliseconds(1)));
    const std::optional<Gesture> zoom = mouse.rested(t0 + milliseconds(200) + kWheelRest);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->kind, Kind::Zoom);
    EXPECT_EQ(zoom->notches, 2.5);
    // About the last turn's point, as a pixel centre: the point 200.5 is the middle of pixel 200.
    EXPECT_EQ(zoom->col, 200.0);
    EXPECT_EQ(zoom->row, 300.0);
    EXPECT_FALSE(mouse.rested(t0 + milliseconds(5000))) << "one zoom only";
}

}  // namespace
}  // namespace backends::window
