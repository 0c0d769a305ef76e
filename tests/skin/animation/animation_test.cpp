#include "skin/animation/animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "skin/animation/flip_animation.h"
#include "skin/animation/slide_animation.h"
#include "tests/skin/render/surface_fill.h"

namespace {

constexpr u16 background = 0x1234;
constexpr u16 from_colour = 0x0841;

// A snapshot whose pixel tells where it came from: (row << 8) | column.
void fill_coordinates(RenderSurface& s, const Point& size) {
    s.recreate(size);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) s.surface()->row(y)[x] = u16(y << 8 | x);
}

void fill(RenderSurface& s, const Point& size, u16 colour) {
    s.recreate(size);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) s.surface()->row(y)[x] = colour;
}

// An animation started with both snapshots, stepped to t.
std::unique_ptr<Animation> at(const char* name, double t, const Point& size,
                              bool with_from = true) {
    std::wstring wide(name, name + std::char_traits<char>::length(name));
    std::unique_ptr<Animation> a = create_animation(wide);
    RenderSurface from;
    RenderSurface to;
    if (with_from)
        fill(from, size, from_colour);
    fill_coordinates(to, size);
    if (t >= 1.0) {
        a->start(&from, -1, &to);  // starts at 1 and runs down
    } else {
        a->start(&from, 1, &to);
        a->step(t / (a->speed() * 5.0));
    }
    return a;
}

// The smallest rectangle holding every pixel that is not the background.
struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
Box drawn_box(const RenderSurface& s) {
    Box b;
    for (int y = 0; y < s.size().y; ++y)
        for (int x = 0; x < s.size().x; ++x)
            if (s.surface()->row(y)[x] != background) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    return b;
}

TEST(Animation, FactoryKnowsSevenCaseSensitiveNames) {
    for (const wchar_t* name : {L"scale", L"pop", L"right", L"bottom", L"left", L"top", L"flip"})
        EXPECT_NE(create_animation(name), nullptr) << std::wstring(name).size();
    for (const wchar_t* name : {L"Scale", L"", L"fade", L"flip "})
        EXPECT_EQ(create_animation(name), nullptr);
    EXPECT_EQ(create_animation(L"pop")->speed(), 0.5);
    EXPECT_EQ(create_animation(L"flip")->speed(), 0.5);
    EXPECT_EQ(create_animation(L"left")->speed(), 1.0);
}

TEST(Animation, StepTable) {
    struct Case {
        const char* name;
        const wchar_t* kind;
        int direction;
        std::vector<double> steps;
        double t;
        int direction_after;
    };
    const Case cases[] = {
        {"one step of 0.1 is half way", L"scale", 1, {0.1}, 0.5, 1},
        {"a second ends exactly at 1", L"scale", 1, {0.1, 0.1}, 1.0, 0},
        {"an overshoot stops at 1", L"scale", 1, {0.3}, 1.0, 0},
        {"pop needs four steps of 0.1", L"pop", 1, {0.1, 0.1, 0.1}, 0.75, 1},
        {"pop ends on the fourth", L"pop", 1, {0.1, 0.1, 0.1, 0.1}, 1.0, 0},
        {"direction -1 starts at 1", L"top", -1, {}, 1.0, -1},
        {"and runs down to 0", L"top", -1, {0.1, 0.15}, 0.0, 0},
        {"direction 0 starts at 1 and never moves", L"flip", 0, {0.5, 0.5}, 1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Animation> a = create_animation(c.kind);
        RenderSurface to({4, 4});
        a->start(nullptr, c.direction, &to);
        EXPECT_TRUE(to.is_empty()) << "the pixels were taken over";
        for (double dt : c.steps) a->step(dt);
        EXPECT_DOUBLE_EQ(a->t(), c.t);
        EXPECT_EQ(a->direction(), c.direction_after);
        EXPECT_EQ(a->to().is_empty(), c.direction_after == 0) << "snapshots go when it stops";
    }
}

TEST(Animation, CloneIsFreshAndKeepsItsKind) {
    for (const wchar_t* name : {L"scale", L"pop", L"right", L"bottom", L"left", L"top", L"flip"}) {
        std::unique_ptr<Animation> a = create_animation(name);
        RenderSurface from({3, 3});
        RenderSurface to({3, 3});
        a->start(&from, 1, &to);
        a->step(0.05);
        std::unique_ptr<Animation> b = a->clone();
        EXPECT_EQ(b->direction(), 0);
        EXPECT_EQ(b->t(), 0.0);
        EXPECT_TRUE(b->from().is_empty());
        EXPECT_TRUE(b->to().is_empty());
        EXPECT_EQ(b->speed(), a->speed());
        EXPECT_EQ(typeid(*b), typeid(*a));
    }
    for (int side = 0; side < 4; ++side) {
        SlideAnimation s(side);
        EXPECT_EQ(static_cast<SlideAnimation&>(*s.clone()).side(), side);
    }
}

TEST(Animation, ScaleAndPopGrowFromTheCentre) {
    struct Case {
        const char* kind;
        double t;
        Box box;  // of "to" over a from-coloured 24 x 32 at (8, 8) on 40 x 48
    };
    const Case cases[] = {
        {"scale", 0.5, {8 + 9, 8 + 12, 8 + 9 + 6, 8 + 12 + 8}},
        {"scale", 1.0, {8, 8, 32, 40}},
        // k = 1 + 1 / (pi + 1) = 1.2414: 29 x 39 at (-2, -3).
        {"pop", 2.0 / 3.0, {6, 5, 6 + 29, 5 + 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.t);
        std::unique_ptr<Animation> a = at(c.kind, c.t, {24, 32}, false);
        RenderSurface target;
        fill(target, {40, 48}, background);
        a->draw(target, {8, 8});
        const Box b = drawn_box(target);
        EXPECT_EQ(b.x0, c.box.x0);
        EXPECT_EQ(b.y0, c.box.y0);
        EXPECT_EQ(b.x1, c.box.x1);
        EXPECT_EQ(b.y1, c.box.y1);
    }
}

TEST(Animation, SlidesPushFromOutAcrossTheClip) {
    // t = 0.25 on 24 x 32: "to" is three quarters of its extent away.
    struct Case {
        const char* kind;
        Point to_offset;
    };
    // clang-format off
    const Case cases[] = {
        {"right", {18, 0}},
        {"bottom", {0, 24}},
        {"left", {-18, 0}},
        {"top", {0, -24}}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<Animation> a = at(c.kind, 0.25, {24, 32});
        RenderSurface target;
        fill(target, {40, 48}, background);
        a->draw(target, {8, 8});
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 40; ++x) {
                u16 want = background;
                if (x >= 8 && x < 32 && y >= 8 && y < 40) {
                    const int tx = x - 8 - c.to_offset.x;
                    const int ty = y - 8 - c.to_offset.y;
                    const bool in_to = tx >= 0 && tx < 24 && ty >= 0 && ty < 32;
                    want = in_to ? u16(ty << 8 | tx) : from_colour;
                }
                ASSERT_EQ(target.surface()->row(y)[x], want) << x << "," << y;
            }
    }
}

TEST(Animation, FlipShowsFrontThenUprightBack) {
    // 32 x 32 keeps the fixed-point steps exact, so the ends are copies.
    std::unique_ptr<Animation> a = at("flip", 0.0, {32, 32});
    RenderSurface target;
    fill(target, {32, 32}, background);
    a->draw(target, {0, 0});
    EXPECT_FALSE(static_cast<FlipAnimation&>(*a).show_to());
    EXPECT_EQ(drawn_box(target).x1, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(target.surface()->row(y)[x], from_colour);

    a = at("flip", 1.0, {32, 32});
    fill(target, {32, 32}, background);
    a->draw(target, {0, 0});
    EXPECT_TRUE(static_cast<FlipAnimation&>(*a).show_to());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(target.surface()->row(y)[x], u16(y << 8 | x));
}

// Pinned pictures of each kind between its ends (24 x 30, an odd half
// height for the flip), over a from-coloured snapshot.
TEST(Animation, Goldens) {
    struct Case {
        const char* kind;
        double t;
        u64 hash;
    };
    // clang-format off
    const Case cases[] = {
        {"scale", 0.3, 534298451828412867ull},
        {"pop", 0.5, 6364221710560755548ull},
        {"right", 0.6, 9107686286835967496ull},
        {"top", 0.4, 883626213446443731ull},
        {"flip", 0.25, 8347487262444120587ull},
        {"flip", 0.75, 12177054049671937557ull},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.t);
        std::unique_ptr<Animation> a = at(c.kind, c.t, {24, 30});
        RenderSurface target;
        fill(target, {40, 48}, background);
        a->draw(target, {8, 8});
        EXPECT_EQ(test::pixel_hash(*target.surface()), c.hash);
    }
}

TEST(Animation, FlipStaysInsideTheTargetAndItsClip) {
    struct Case {
        const char* name;
        Point origin;
        Point clip_pos, clip_size;
    };
    const Case cases[] = {
        {"hanging off the left and the bottom", {-3, 300}, {0, 0}, {240, 320}},
        {"hanging off the top and the right", {100, -250}, {0, 0}, {240, 320}},
        {"inside, clipped to a band", {0, 0}, {50, 60}, {100, 30}},
    };
    for (const Case& c : cases)
        for (double t : {0.0, 0.2, 0.45, 0.5, 0.55, 0.8, 1.0}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(t);
            std::unique_ptr<Animation> a = at("flip", t, {240, 320});
            RenderSurface target;
            fill(target, {240, 320}, background);
            {
                ClipScope clip(target, c.clip_pos, c.clip_size);
                a->draw(target, c.origin);
            }
            const Point lo = max_point(c.origin, c.clip_pos);
            const Point hi = min_point(c.origin + Point{240, 320}, c.clip_pos + c.clip_size);
            const Box b = drawn_box(target);
            if (b.x1 < 0)
                continue;  // edge-on: nothing drawn
            EXPECT_GE(b.x0, lo.x);
            EXPECT_GE(b.y0, lo.y);
            EXPECT_LE(b.x1, hi.x);
            EXPECT_LE(b.y1, hi.y);
        }
}

TEST(Animation, FlipOfTooSmallAPictureDrawsNothing) {
    // clang-format off
    for (Point size : {Point{240, 1},
                       Point{1, 320},
                       Point{1, 1},
                       Point{0, 0}})
        // clang-format on
        for (double t : {0.0, 0.3, 0.5, 1.0}) {
            SCOPED_TRACE(size.x);
            SCOPED_TRACE(size.y);
            std::unique_ptr<Animation> a = at("flip", t, size);
            RenderSurface target;
            fill(target, {240, 320}, background);
            a->draw(target, {0, 0});
            EXPECT_EQ(drawn_box(target).x1, -1);
        }
}

TEST(Animation, FlipOfAnElementShowsNothingWhileItsEmptyFrontFacesUs) {
    std::unique_ptr<Animation> a = at("flip", 0.2, {32, 32}, false);
    RenderSurface target;
    fill(target, {32, 32}, background);
    a->draw(target, {0, 0});
    EXPECT_EQ(drawn_box(target).x1, -1);
    a = at("flip", 0.8, {32, 32}, false);
    a->draw(target, {0, 0});
    EXPECT_NE(drawn_box(target).x1, -1);
}

}  // namespace
