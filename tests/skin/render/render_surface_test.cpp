#include "skin/render/render_surface.h"

#include <gtest/gtest.h>

#include "tests/skin/render/surface_fill.h"

namespace {

TEST(RenderSurface, RecreateChangesOnlyOnANewSizeAndPixelCountFollows) {
    const int base = RenderSurface::pixel_count();
    {
        RenderSurface r;
        EXPECT_TRUE(r.is_empty());
        EXPECT_EQ(r.surface(), nullptr);
        EXPECT_FALSE(r.recreate({0, 0})) << "no surface and no size";
        EXPECT_FALSE(r.recreate({-3, -4})) << "a negative size is no size";
        EXPECT_EQ(RenderSurface::pixel_count(), base);

        EXPECT_TRUE(r.recreate({4, 3}));
        EXPECT_FALSE(r.is_empty());
        EXPECT_EQ(r.size(), (Point{4, 3}));
        EXPECT_EQ(r.clip_max(), (Point{4, 3}));
        EXPECT_EQ(RenderSurface::pixel_count(), base + 12);

        r.surface()->row(2)[3] = 0x4321;
        Surface* before = r.surface();
        EXPECT_FALSE(r.recreate({4, 3})) << "the same size";
        EXPECT_EQ(r.surface(), before);
        EXPECT_EQ(r.surface()->row(2)[3], 0x4321) << "keeps the pixels";

        r.set_clip({1, 1}, {3, 3});
        EXPECT_TRUE(r.recreate({10, 2}));
        EXPECT_EQ(r.clip_min(), (Point{1, 1})) << "clip_min is kept";
        EXPECT_EQ(r.clip_max(), (Point{10, 2}));
        EXPECT_EQ(RenderSurface::pixel_count(), base + 20);

        EXPECT_TRUE(r.recreate({-5, 7})) << "a negative side counts as 0";
        EXPECT_EQ(r.size(), (Point{0, 7}));
        EXPECT_EQ(RenderSurface::pixel_count(), base);

        RenderSurface second({5, 5});
        EXPECT_EQ(RenderSurface::pixel_count(), base + 25);
        EXPECT_TRUE(second.recreate({0, 0}));
        EXPECT_TRUE(second.is_empty());
        EXPECT_NE(second.surface(), nullptr);
        EXPECT_EQ(RenderSurface::pixel_count(), base);
        EXPECT_TRUE(second.recreate({2, 2}));
    }
    EXPECT_EQ(RenderSurface::pixel_count(), base) << "destruction gives the pixels back";
}

TEST(RenderSurface, ASizeBeyondTheLimitsLeavesNoSurface) {
    const int base = RenderSurface::pixel_count();
    RenderSurface r({3, 3});
    EXPECT_FALSE(r.recreate({40000, 40000}));
    EXPECT_EQ(r.surface(), nullptr);
    EXPECT_TRUE(r.is_empty());
    EXPECT_EQ(RenderSurface::pixel_count(), base);
    EXPECT_TRUE(r.recreate({3, 3}));
}

TEST(RenderSurface, SwapExchangesSurfacesAndClips) {
    const int base = RenderSurface::pixel_count();
    RenderSurface a({4, 4}), b;
    a.set_clip({1, 1}, {3, 3});
    Surface* pixels = a.surface();
    a.swap(b);
    EXPECT_TRUE(a.is_empty());
    EXPECT_EQ(a.surface(), nullptr);
    EXPECT_EQ(b.surface(), pixels);
    EXPECT_EQ(b.clip_min(), (Point{1, 1}));
    EXPECT_EQ(b.clip_max(), (Point{3, 3}));
    EXPECT_EQ(RenderSurface::pixel_count(), base + 16);
    EXPECT_FALSE(a.recreate({0, 0}));
    EXPECT_TRUE(b.recreate({2, 2})) << "the taken surface belongs to its new owner";
    EXPECT_EQ(RenderSurface::pixel_count(), base + 4);
}

TEST(RenderSurface, BlitAndBlitScaledDrawTheWholeSurfaceInTheTargetsClip) {
    RenderSurface from({3, 2});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) from.surface()->row(y)[x] = u16(0x100 * y + x + 1);
    std::unique_ptr<Surface> out = test::guarded_surface(6, 4, 0);
    Region target(out.get(), {0, 0}, {5, 4});
    PixelOpCopy copy;
    from.blit(target, {3, 1}, copy);
    EXPECT_EQ(out->row(1)[3], 1);
    EXPECT_EQ(out->row(1)[4], 2);
    EXPECT_EQ(out->row(1)[5], 0) << "outside the target's clip";
    EXPECT_EQ(out->row(2)[4], 0x102);

    std::unique_ptr<Surface> big = test::guarded_surface(6, 4, 0);
    Region whole(big.get());
    from.blit_scaled(whole, {0, 0}, {6, 4}, copy);
    EXPECT_EQ(big->row(0)[0], 1);
    EXPECT_EQ(big->row(0)[1], 1);
    EXPECT_EQ(big->row(0)[5], 3);
    EXPECT_EQ(big->row(3)[5], 0x103);

    RenderSurface nothing;
    nothing.blit(whole, {0, 0}, copy);
    nothing.blit_scaled(whole, {0, 0}, {6, 4}, copy);
    EXPECT_EQ(big->row(0)[0], 1);
}

// The body of a death test, one each, outside the macro's arguments.
void resize_in_scope() {
    RenderSurface r({4, 4});
    ClipScope scope(r, {1, 1}, {2, 2});
    r.recreate({8, 8});
}

void swap_in_scope() {
    RenderSurface a({4, 4}), b;
    ClipScope scope(a, {1, 1}, {2, 2});
    a.swap(b);
}

TEST(RenderSurfaceDeathTest, ResizingInsideAClipScopeEndsTheProcess) {
    EXPECT_DEATH(resize_in_scope(),
                 "Gluck: Clip is in effect, cannot resize @ RenderSurface::recreate");
    EXPECT_DEATH(swap_in_scope(), "Gluck: Clip is in effect, cannot swap @ RenderSurface::swap");
}

TEST(RenderSurface, ResizingAfterTheScopeClosedIsAllowed) {
    RenderSurface r({4, 4});
    { ClipScope scope(r, {1, 1}, {2, 2}); }
    EXPECT_TRUE(r.recreate({8, 8}));
}

}  // namespace
