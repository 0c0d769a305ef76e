#include "skin/input/gesture_tracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TouchEvent press(int x, int y, u32 time) {
    return {x, y, time, true, false};
}
TouchEvent move(int x, int y, u32 time) {
    return {x, y, time, false, false};
}
TouchEvent release(int x, int y, u32 time) {
    return {x, y, time, false, false};
}

TEST(GestureTracker, DragThresholdSpeedAndWindow) {
    struct Case {
        const char* name;
        std::vector<TouchEvent> moves;  // after a press at (100, 100) at time 1000
        bool dragging;
        double vx, vy;
        size_t samples;
        Point delta;
    };
    // A move along y = 100, the line of the press.
    const auto along = [](int x, u32 time) { return move(x, 100, time); };
    // clang-format off
    const Case cases[] = {
        {"9 pixels on both axes is still a tap", {move(109, 91, 1100)}, false, 0, 0, 1, {0, 0}},
        {"10 pixels on one axis starts the drag", {along(110, 1100)}, true, -100, 0, 2, {10, 0}},
        {"100 px leftward in 200 ms is 500 px/s", {along(80, 1050), along(40, 1100), along(0, 1200)}, true, 500, 0, 4, {-40, 0}},
        {"a span under 50 ms gives no speed", {move(60, 130, 1049)}, true, 0, 0, 2, {-40, 30}},
        {"speed truncates toward zero", {move(100, 117, 1240)}, true, 0, -70, 2, {0, 17}},
        {"samples over 250 ms before the newest drop", {along(80, 1100), along(60, 1200), along(40, 1351)}, true, 132, 0, 2, {-20, 0}},
        {"after a pause the first movement is still reported", {along(80, 1100), along(70, 1600)}, true, 0, 0, 1, {-10, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureTracker g;
        g.on_touch(press(100, 100, 1000));
        for (const TouchEvent& e : c.moves) g.add_sample(e);
        EXPECT_EQ(g.is_dragging(), c.dragging);
        EXPECT_EQ(g.velocity_x(), c.vx);
        EXPECT_EQ(g.velocity_y(), c.vy);
        EXPECT_EQ(g.samples().size(), c.samples);
        EXPECT_EQ(g.last_delta(), c.delta);
    }
}

TEST(GestureTracker, KeepsTheNewest25Samples) {
    GestureTracker g;
    g.on_touch(press(0, 0, 0));
    for (int i = 1; i <= 30; ++i) g.add_sample(move(10 * i + 10, 0, u32(i)));
    ASSERT_EQ(g.samples().size(), 25u);
    EXPECT_EQ(g.samples().front().x, 10 * 6 + 10);
    EXPECT_EQ(g.samples().back().x, 310);
}

TEST(GestureTracker, ReleaseIsASampleButACancelledOneStopsTheFlick) {
    GestureTracker g;
    g.on_touch(press(200, 0, 0));
    g.add_sample(move(150, 0, 100));
    g.on_touch(release(100, 0, 200));
    EXPECT_EQ(g.velocity_x(), 500);
    EXPECT_FALSE(g.pressed());

    g.on_touch(press(200, 0, 1000));
    g.add_sample(move(100, 0, 1200));
    EXPECT_EQ(g.velocity_x(), 500);
    g.on_touch({-1, -1, 0, false, true});
    EXPECT_EQ(g.velocity_x(), 0);
    EXPECT_EQ(g.velocity_y(), 0);
    EXPECT_EQ(g.samples().size(), 2u) << "the cancel point (-1, -1) is no sample";
    EXPECT_FALSE(g.pressed());
}

TEST(GestureTracker, PressTimeRunsOnlyWhilePressedAndNotDragging) {
    GestureTracker g;
    g.tick(0.5);
    EXPECT_EQ(g.press_time(), -1.0);
    g.on_touch(press(0, 0, 0));
    g.tick(0.25);
    g.tick(0.25);
    EXPECT_EQ(g.press_time(), 0.5);
    g.on_touch(release(0, 0, 10));
    g.tick(0.25);
    EXPECT_EQ(g.press_time(), 0.5) << "a tap keeps its length after the release";
    g.on_touch(press(0, 0, 20));
    g.add_sample(move(0, 10, 30));
    g.tick(0.25);
    EXPECT_EQ(g.press_time(), -1.0);
}

}  // namespace
