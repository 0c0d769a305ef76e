#include "skin/render/rect_ops.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/skin/render/surface_fill.h"

namespace {

constexpr u16 background = 0xEEEE;
constexpr int target_w = 8, target_h = 6;

struct Clip {
    int x0, y0, x1, y1;
};

// The target's words as they must be: background everywhere except the
// pixels inside the surface, the clip and the rectangle, which get pixel(tx, ty).
std::vector<u16> expected_words(const Surface& target, const Clip& c, int x, int y, int w, int h,
                                const std::function<u16(int, int)>& pixel) {
    std::vector<u16> out;
    for (int ty = 0; ty < target.height(); ++ty)
        for (int tx = 0; tx < target.pitch() / 2; ++tx) {
            const bool shown = tx < target.width() && tx >= c.x0 && tx < c.x1 && ty >= c.y0 &&
                               ty < c.y1 && tx >= x && tx < x + w && ty >= y && ty < y + h;
            out.push_back(shown ? pixel(tx, ty) : background);
        }
    return out;
}

struct CopyCase {
    const char* name;
    int x, y, w, h, sx, sy;
    Clip clip;
    bool drawn;
};

TEST(CopyRect, ClipsToTheClipAndTheTarget) {
    const CopyCase cases[] = {
        {"inside", 1, 1, 3, 2, 1, 1, {0, 0, 8, 6}, true},
        {"negative origin", -2, -1, 5, 4, 0, 0, {0, 0, 8, 6}, true},
        {"clip wider than the target", 5, 3, 5, 4, 0, 0, {-100, -100, 100, 100}, true},
        {"negative origin, wide clip", -3, -2, 5, 4, 0, 0, {-100, -100, 100, 100}, true},
        {"clip inside", 0, 0, 5, 4, 0, 0, {2, 1, 4, 3}, true},
        {"right edge", 6, 0, 4, 4, 1, 0, {0, 0, 8, 6}, true},
        {"source past its right", 0, 0, 5, 4, 1, 0, {0, 0, 8, 6}, false},
        {"source past its bottom", 0, 0, 5, 4, 0, 1, {0, 0, 8, 6}, false},
        {"negative source", 0, 0, 2, 2, -1, 0, {0, 0, 8, 6}, false},
        {"empty", 0, 0, 0, 2, 0, 0, {0, 0, 8, 6}, false},
        {"left of the target", -5, 0, 5, 4, 0, 0, {0, 0, 8, 6}, false},
        {"below the target", 0, 6, 5, 4, 0, 0, {0, 0, 8, 6}, false},
        {"inverted clip", 0, 0, 5, 4, 0, 0, {4, 4, 2, 2}, false},
        {"huge width", 0, 0, 2147483647, 4, 0, 0, {0, 0, 8, 6}, false},
    };
    std::unique_ptr<Surface> source = test::coordinate_surface(5, 4);
    PixelOpCopy copy;
    for (const CopyCase& c : cases) {
        std::unique_ptr<Surface> target = test::guarded_surface(target_w, target_h, background);
        copy_rect(target.get(), c.x, c.y, c.w, c.h, source.get(), c.sx, c.sy, c.clip.x0, c.clip.y0,
                  c.clip.x1, c.clip.y1, copy);
        const std::vector<u16> want =
            c.drawn ? expected_words(*target, c.clip, c.x, c.y, c.w, c.h,
                                     [&](int tx, int ty) {
                                         return source->row(c.sy + ty - c.y)[c.sx + tx - c.x];
                                     })
                    : test::all_words(*test::guarded_surface(target_w, target_h, background));
        EXPECT_EQ(test::all_words(*target), want) << c.name;
        if (c.drawn) {
            EXPECT_NE(test::all_words(*target),
                      test::all_words(*test::guarded_surface(target_w, target_h, background)))
                << c.name << " draws something";
        }
    }
}

TEST(CopyRect, HandsEachRowItsIndex) {
    struct Rows : PixelOpLoops<Rows> {
        static u16 combine(u16 s, u16) { return s; }
        void span_copy(u16* d, u16* e, const u16* s, int row) override {
            rows.push_back(row);
            PixelOpLoops::span_copy(d, e, s, row);
        }
        std::vector<int> rows;
    } op;
    std::unique_ptr<Surface> source = test::coordinate_surface(5, 4);
    std::unique_ptr<Surface> target = test::guarded_surface(target_w, target_h, background);
    copy_rect(target.get(), 0, -1, 5, 4, source.get(), 0, 0, 0, 0, 8, 6, op);
    EXPECT_EQ(op.rows, (std::vector<int>{0, 1, 2}));
}

struct StretchCase {
    const char* name;
    int x, y, w, h, sx, sy, sw, sh;
    Clip clip;
    bool drawn;
};

TEST(StretchRect, ScalesAndClipsToTheClipAndTheTarget) {
    const StretchCase cases[] = {
        {"shrink", 0, 0, 3, 2, 0, 0, 5, 4, {0, 0, 8, 6}, true},
        {"grow", 1, 1, 7, 5, 1, 1, 3, 2, {0, 0, 8, 6}, true},
        {"negative origin", -3, -2, 10, 8, 0, 0, 5, 4, {0, 0, 8, 6}, true},
        {"clip wider than the target", 2, 1, 10, 9, 0, 0, 5, 4, {-50, -50, 50, 50}, true},
        {"negative origin, wide clip", -4, -3, 16, 12, 0, 0, 5, 4, {-50, -50, 50, 50}, true},
        {"clip inside", 0, 0, 8, 6, 0, 0, 5, 4, {3, 2, 5, 4}, true},
        {"source past its right", 0, 0, 4, 4, 1, 0, 5, 4, {0, 0, 8, 6}, false},
        {"empty source", 0, 0, 4, 4, 5, 0, 0, 4, {0, 0, 8, 6}, false},
        {"negative source size", 0, 0, 4, 4, 2, 0, -1, 4, {0, 0, 8, 6}, false},
        {"empty destination", 0, 0, 4, 0, 0, 0, 5, 4, {0, 0, 8, 6}, false},
        {"left of the clip", 0, 0, 2, 2, 0, 0, 5, 4, {3, 3, 8, 6}, false},
    };
    std::unique_ptr<Surface> source = test::coordinate_surface(5, 4);
    PixelOpCopy copy;
    for (const StretchCase& c : cases) {
        std::unique_ptr<Surface> target = test::guarded_surface(target_w, target_h, background);
        stretch_rect(target.get(), c.x, c.y, c.w, c.h, source.get(), c.sx, c.sy, c.sw, c.sh,
                     c.clip.x0, c.clip.y0, c.clip.x1, c.clip.y1, copy);
        std::vector<u16> want;
        if (c.drawn) {
            const int step_x = (c.sw << 10) / c.w, step_y = (c.sh << 10) / c.h;
            want = expected_words(*target, c.clip, c.x, c.y, c.w, c.h, [&](int tx, int ty) {
                const int col = ((c.sx << 10) + (tx - c.x) * step_x) >> 10;
                const int row = ((c.sy << 10) + (ty - c.y) * step_y) >> 10;
                return source->row(row)[col];
            });
        } else {
            want = test::all_words(*test::guarded_surface(target_w, target_h, background));
        }
        EXPECT_EQ(test::all_words(*target), want) << c.name;
    }
}

TEST(StretchRect, HalvingTheWidthTakesEverySecondColumnAndEveryRow) {
    std::unique_ptr<Surface> source = test::coordinate_surface(100, 50);
    std::unique_ptr<Surface> target = Surface::create(50, 50);
    PixelOpCopy copy;
    stretch_rect(target.get(), 0, 0, 50, 50, source.get(), 0, 0, 100, 50, 0, 0, 50, 50, copy);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(target->row(y)[x], u16(y << 8 | 2 * x)) << x << "," << y;
}

struct FilterCase {
    const char* name;
    int x, y, w, h;
    Clip clip;
    bool drawn;
};

TEST(ApplyFilterRect, ClipsToTheClipAndTheSurface) {
    const FilterCase cases[] = {
        {"inside", 1, 1, 3, 2, {0, 0, 8, 6}, true},
        {"negative origin", -2, -3, 5, 5, {0, 0, 8, 6}, true},
        {"clip wider than the surface", 4, 2, 50, 50, {-9, -9, 99, 99}, true},
        {"clip inside", 0, 0, 8, 6, {2, 2, 3, 5}, true},
        {"empty", 2, 2, 0, 3, {0, 0, 8, 6}, false},
        {"outside", 8, 0, 3, 3, {0, 0, 8, 6}, false},
        {"inverted clip", 0, 0, 8, 6, {5, 5, 1, 1}, false},
    };
    FillFilter fill(0x1111);
    for (const FilterCase& c : cases) {
        std::unique_ptr<Surface> s = test::guarded_surface(target_w, target_h, background);
        apply_filter_rect(s.get(), c.x, c.y, c.w, c.h, c.clip.x0, c.clip.y0, c.clip.x1, c.clip.y1,
                          fill);
        const Clip none{0, 0, 0, 0};
        EXPECT_EQ(test::all_words(*s), expected_words(*s, c.drawn ? c.clip : none, c.x, c.y, c.w,
                                                      c.h, [](int, int) { return u16(0x1111); }))
            << c.name;
    }
}

TEST(RectOps, NullSurfacesDrawNothing) {
    std::unique_ptr<Surface> s = test::guarded_surface(4, 4, background);
    PixelOpCopy copy;
    FillFilter fill(1);
    copy_rect(nullptr, 0, 0, 2, 2, s.get(), 0, 0, 0, 0, 4, 4, copy);
    copy_rect(s.get(), 0, 0, 2, 2, nullptr, 0, 0, 0, 0, 4, 4, copy);
    stretch_rect(s.get(), 0, 0, 2, 2, nullptr, 0, 0, 1, 1, 0, 0, 4, 4, copy);
    apply_filter_rect(nullptr, 0, 0, 2, 2, 0, 0, 4, 4, fill);
    EXPECT_EQ(test::all_words(*s), test::all_words(*test::guarded_surface(4, 4, background)));
}

}  // namespace
