#include "skin/render/region.h"

#include <gtest/gtest.h>

#include "tests/skin/render/surface_fill.h"

namespace {

struct ClipCase {
    const char* name;
    Point a, b, min, max;
};

// set_clip and the constructor with a clip narrow alike to the 10 x 8 surface.
TEST(Region, ClipIsNarrowedToTheSurface) {
    const ClipCase cases[] = {
        {"inside", {1, 2}, {5, 6}, {1, 2}, {5, 6}},
        {"whole", {0, 0}, {10, 8}, {0, 0}, {10, 8}},
        {"wider", {-5, -5}, {50, 50}, {0, 0}, {10, 8}},
        {"outside right", {12, 0}, {20, 8}, {12, 0}, {12, 0}},
        {"outside above", {0, -9}, {10, -1}, {0, 0}, {0, 0}},
        {"empty on x", {4, 1}, {4, 7}, {4, 1}, {4, 1}},
        {"inverted", {6, 6}, {2, 2}, {6, 6}, {6, 6}},
    };
    std::unique_ptr<Surface> s = Surface::create(10, 8);
    for (const ClipCase& c : cases) {
        Region r(s.get());
        r.set_clip(c.a, c.b);
        EXPECT_EQ(r.clip_min(), c.min) << c.name;
        EXPECT_EQ(r.clip_max(), c.max) << c.name;
        Region made(s.get(), c.a, c.b);
        EXPECT_EQ(made.clip_min(), c.min) << c.name << " (constructor)";
        EXPECT_EQ(made.clip_max(), c.max) << c.name << " (constructor)";
    }
}

TEST(Region, WithoutASurfaceNothingChangesOrDraws) {
    Region r;
    EXPECT_EQ(r.size(), (Point{0, 0}));
    r.set_clip({1, 1}, {5, 5});
    EXPECT_EQ(r.clip_min(), (Point{0, 0}));
    EXPECT_EQ(r.clip_max(), (Point{0, 0}));
    FillFilter fill(1);
    r.apply_filter({0, 0}, {5, 5}, fill);
}

TEST(Region, AnOutsideClipMakesEveryDrawInvisible) {
    std::unique_ptr<Surface> s = test::guarded_surface(6, 4, 0xEEEE);
    Region r(s.get());
    r.set_clip({7, 7}, {9, 9});
    FillFilter fill(0x1111);
    r.apply_filter({-10, -10}, {100, 100}, fill);
    EXPECT_EQ(test::all_words(*s), test::all_words(*test::guarded_surface(6, 4, 0xEEEE)));
}

TEST(ClipScope, NarrowsNestsAndRestores) {
    std::unique_ptr<Surface> s = Surface::create(10, 8);
    Region r(s.get(), {1, 1}, {9, 7});
    {
        ClipScope outer(r, {3, 0}, {10, 4});
        EXPECT_EQ(r.clip_depth(), 1);
        EXPECT_EQ(r.clip_min(), (Point{3, 1}));
        EXPECT_EQ(r.clip_max(), (Point{9, 4}));
        {
            ClipScope inner(r, {0, 2}, {5, 1});
            EXPECT_EQ(r.clip_depth(), 2);
            EXPECT_EQ(r.clip_min(), (Point{3, 2}));
            EXPECT_EQ(r.clip_max(), (Point{5, 3}));
            ClipScope away(r, {20, 20}, {1, 1});
            EXPECT_EQ(r.clip_min(), r.clip_max()) << "a scope outside the clip empties it";
        }
        EXPECT_EQ(r.clip_min(), (Point{3, 1}));
        EXPECT_EQ(r.clip_max(), (Point{9, 4}));
    }
    EXPECT_EQ(r.clip_depth(), 0);
    EXPECT_EQ(r.clip_min(), (Point{1, 1}));
    EXPECT_EQ(r.clip_max(), (Point{9, 7}));
}

TEST(Region, ApplyFilterUsesTheClip) {
    std::unique_ptr<Surface> s = test::guarded_surface(6, 4, 0xEEEE);
    Region r(s.get(), {1, 1}, {3, 3});
    FillFilter fill(0x1111);
    r.apply_filter({0, 0}, {6, 4}, fill);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(s->row(y)[x], (x >= 1 && x < 3 && y >= 1 && y < 3) ? 0x1111 : 0xEEEE)
                << x << "," << y;
}

}  // namespace
