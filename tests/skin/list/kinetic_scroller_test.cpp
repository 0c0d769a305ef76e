#include "skin/list/kinetic_scroller.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ScrollEnds no_ends() {
    return ScrollEnds{};
}

ScrollEnds start_at(double start) {
    ScrollEnds ends;
    ends.start = start;
    ends.start_known = true;
    return ends;
}

ScrollEnds end_at(double end) {
    ScrollEnds ends;
    ends.end = end;
    ends.end_known = true;
    return ends;
}

}  // namespace

TEST(KineticScroller, FrictionSlowsAFlingAndTheEndsPullAndSpringBack) {
    struct Case {
        const char* name;
        double velocity;
        double scroll;
        ScrollEnds ends;
        bool braking;
        bool may_spring;
        int frames;
        double dt;
        double velocity_after;
        double scroll_after;
    };
    // clang-format off
    const Case cases[] = {
        {"a frame of friction",             -2000, 0,    no_ends(),      false, true,  1,   0.01, -2000 + 4009 * 0.01,     0},
        {"braking is five times as strong", -2000, 0,    no_ends(),      true,  true,  1,   0.01, -2000 + 4009 * 5 * 0.01, 0},
        {"coasting comes to rest",          -1000, 0,    no_ends(),      false, true,  400, 0.01, 0,                       0},
        {"rest downwards too",              1000,  0,    no_ends(),      false, true,  400, 0.01, 0,                       0},
        {"a passed start pulls harder",     100,   10,   start_at(0),    false, true,  1,   0.01, 100 - 209 * 0.01 - 5.5,  10},
        {"springs back to the start",       0,     25,   start_at(0),    false, true,  1,   0.05, 0,                       5},
        {"and stops there",                 0,     25,   start_at(0),    false, true,  3,   0.05, 0,                       0},
        {"springs back to the end",         0,     -130, end_at(-100),   false, true,  3,   0.05, 0,                       -100},
        {"no spring while held",            0,     -130, end_at(-100),   false, false, 3,   0.05, 0,                       -130},
        {"an end out of the window",        0,     25,   no_ends(),      false, true,  3,   0.05, 0,                       25},
        {"a moving list does not spring",   -500,  25,   start_at(0),    false, true,  1,   0.01, -500 + 1009 * 0.01,      25},
    };
    // clang-format on
    for (const Case& c : cases) {
        KineticScroller k;
        k.fling(c.velocity);
        double scroll = c.scroll;
        for (int i = 0; i < c.frames; ++i) {
            const double before = k.velocity();
            k.settle(scroll, c.dt, c.braking, c.may_spring, c.ends);
            // Friction never turns the list round.
            EXPECT_LE(std::abs(k.velocity()), std::abs(before)) << c.name << " frame " << i;
            EXPECT_GE(k.velocity() * before, 0.0) << c.name << " frame " << i;
        }
        EXPECT_DOUBLE_EQ(k.velocity(), c.velocity_after) << c.name;
        EXPECT_DOUBLE_EQ(scroll, c.scroll_after) << c.name;
    }
}

TEST(KineticScroller, AFlingIsLimitedEitherWay) {
    // clang-format off
    const double cases[][2] = {{3000, 2000},
                               {-5000, -2000},
                               {1500, 1500},
                               {0, 0}};
    // clang-format on
    for (const auto& c : cases) {
        KineticScroller k;
        k.fling(c[0]);
        EXPECT_EQ(k.velocity(), c[1]) << c[0];
        EXPECT_EQ(k.moving(), c[1] != 0) << c[0];
        EXPECT_DOUBLE_EQ(k.coast(0.01), c[1] * 0.01) << c[0];
        k.stop();
        EXPECT_FALSE(k.moving()) << c[0];
    }
}
