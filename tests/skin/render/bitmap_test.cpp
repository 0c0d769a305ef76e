#include "skin/render/bitmap.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "skin/render/picture.h"
#include "tests/skin/render/surface_fill.h"

namespace {

constexpr u16 untouched = 0xFFFF;

// Bitmap coordinates along one axis of the target: -1 where nothing is drawn.
std::vector<int> axis(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const std::vector<int>& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
std::vector<int> seq(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
}
std::vector<int> none(int n) {
    return std::vector<int>(size_t(n), -1);
}
std::vector<int> twice(const std::vector<int>& v) {
    std::vector<int> out;
    for (int i : v) out.insert(out.end(), {i, i});
    return out;
}

struct DrawCase {
    const char* name;
    Point bitmap;  // size of the (row << 8) | column bitmap
    Point pos, size, c0, c1, c2, c3;
    int shift;
    Point clip_min, clip_max;  // of a 30 x 24 target
    std::vector<int> columns;  // bitmap column shown at each target column
    std::vector<int> rows;     // bitmap row shown at each target row

    // The changes that set a row apart from the others.

    // On a bitmap of that size, the last outer corner at its far edge.
    DrawCase on(Point b) const {
        DrawCase c = *this;
        c.bitmap = c.c3 = b;
        return c;
    }
    DrawCase outer(Point first, Point last) const {
        DrawCase c = *this;
        c.c0 = first;
        c.c3 = last;
        return c;
    }
    // Drawn at twice the size, the corners counted in target pixels.
    DrawCase doubled() const {
        DrawCase c = *this;
        c.shift = 1;
        c.c3 = {c.bitmap.x * 2, c.bitmap.y * 2};
        return c;
    }
    DrawCase clipped(Point min, Point max) const {
        DrawCase c = *this;
        c.clip_min = min;
        c.clip_max = max;
        return c;
    }
};

// A case on a 10 x 10 bitmap, its outer corners at the bitmap's edges, no
// shift and the whole target as the clip: the inner corners c1 and c2 set
// the frame.
DrawCase nine(const char* name, Point pos, Point size, Point c1, Point c2, std::vector<int> columns,
              std::vector<int> rows) {
    const Point whole{10, 10};
    DrawCase c{name, whole, pos, size, {0, 0}, c1, c2, whole, 0, {0, 0}, {30, 24}, {}, {}};
    c.columns = std::move(columns);
    c.rows = std::move(rows);
    return c;
}

// Nine-part drawing is separable: target pixel (x, y) shows bitmap pixel
// (columns[x], rows[y]), or keeps its own pixel where either is -1.
void expect_drawn(const DrawCase& c) {
    Bitmap bitmap(L"", test::coordinate_surface(c.bitmap.x, c.bitmap.y));
    std::unique_ptr<Surface> out = test::guarded_surface(30, 24, untouched);
    Region target(out.get(), c.clip_min, c.clip_max);
    PixelOpCopy copy;
    bitmap.draw(target, c.pos, c.size, c.c0, c.c1, c.c2, c.c3, false, c.shift, &copy);
    int wrong = 0;
    for (int y = 0; y < out->height(); ++y)
        for (int x = 0; x < out->pitch() / 2; ++x) {
            const int col = x < int(c.columns.size()) ? c.columns[size_t(x)] : -1;
            const int row = y < int(c.rows.size()) ? c.rows[size_t(y)] : -1;
            const u16 want = (col < 0 || row < 0) ? untouched : u16(row << 8 | col);
            if (out->row(y)[x] != want && ++wrong <= 3)
                ADD_FAILURE() << c.name << ": at " << x << "," << y << " got " << std::hex
                              << out->row(y)[x] << " want " << want;
        }
    EXPECT_EQ(wrong, 0) << c.name;
}

TEST(BitmapDraw, NinePartsAreTiledClippedAndSampled) {
    const Point frame0{0, 0}, whole{10, 10}, target{30, 24};
    // clang-format off
    // The longer columns and rows a case shows.
    const std::vector<int> clipped_columns = axis({none(9), {5, 4, 5, 4, 5, 4, 5, 4, 5}, seq(6, 9)});
    const std::vector<int> placed_columns = axis({none(5), {2, 3}, {4, 5, 4, 5, 4, 5}, {6, 7}});
    const std::vector<int> placed_rows = axis({none(4), {2}, {3, 4, 3, 4}, {5, 6}});
    const std::vector<int> shifted_columns = axis({{1, 2, 2, 3, 3}, {4, 4, 5, 5, 4, 4, 5, 5}, twice(seq(6, 9))});
    const std::vector<int> clamped_columns = axis({seq(0, 1), seq(2, 9), {2, 3}});
    const DrawCase cases[] = {
        // name, pos, size, inner corners c1 and c2, columns, rows
        nine("unframed 25 x 3 tiles the columns", {0, 0}, {25, 3}, frame0, whole, axis({seq(0, 9), seq(0, 9), seq(0, 4)}), seq(0, 2)),
        nine("framed 9 wide", {0, 0}, {9, 2}, {4, 0}, {6, 10}, axis({seq(0, 3), {4}, seq(6, 9)}), seq(0, 1)),
        nine("framed 8 wide", {0, 0}, {8, 2}, {4, 0}, {6, 10}, axis({seq(0, 3), {4}, seq(7, 9)}), seq(0, 1)),
        nine("framed 5 wide", {0, 0}, {5, 2}, {4, 0}, {6, 10}, {0, 1, 4, 8, 9}, seq(0, 1)),
        nine("framed 20 wide, clipped 7 past the start", {2, 0}, {20, 1}, {4, 0}, {6, 10}, clipped_columns, {0}).clipped({9, 0}, target),
        nine("framed both ways, placed, clipped", {3, 2}, {14, 12}, {4, 3}, {6, 5}, placed_columns, placed_rows).clipped({5, 4}, {15, 11}),
        nine("shift 1 doubles every pixel", {0, 0}, {20, 20}, frame0, {20, 20}, twice(seq(0, 9)), twice(seq(0, 9))).doubled(),
        nine("shift 1, framed and cut on the left", {-3, 0}, {24, 2}, {8, 0}, {12, 20}, shifted_columns, {0, 0}).doubled(),
        nine("corners beyond the bitmap are clamped", {0, 0}, {12, 1}, {2, 0}, {40, 50}, clamped_columns, {0}).outer({-5, 0}, {90, 90}),
        nine("crossed corners are put in order", {0, 0}, {6, 1}, {6, 0}, {3, 10}, axis({seq(0, 2), {-1}, {8, 9}}), {0}),
        nine("an empty middle is not drawn", {0, 0}, {12, 2}, {4, 0}, {4, 2}, axis({seq(0, 3), none(4), seq(4, 7)}), seq(0, 1)).on({8, 2}),
        nine("empty middle on y skips rows", {0, 0}, {3, 9}, {0, 3}, {3, 3}, seq(0, 2), axis({seq(0, 2), none(3), seq(3, 5)})).on({3, 6}),
        nine("empty middle cut on the left", {-6, 0}, {12, 1}, {4, 0}, {4, 1}, axis({none(2), seq(4, 7)}), {0}).on({8, 1}),
        nine("outside the clip", {0, 0}, {10, 10}, frame0, whole, {}, {}).clipped({10, 0}, target),
        nine("zero size", {4, 4}, {0, 5}, frame0, whole, {}, {}),
        nine("partly outside the target", {25, 20}, {10, 10}, frame0, whole, axis({none(25), seq(0, 4)}), axis({none(20), seq(0, 3)})),
    };
    // clang-format on
    for (const DrawCase& c : cases) expect_drawn(c);
}

TEST(BitmapDraw, WithoutAnOperatorOrATargetNothingIsDrawn) {
    Bitmap bitmap(L"", test::coordinate_surface(4, 4));
    std::unique_ptr<Surface> out = test::guarded_surface(6, 6, untouched);
    Region target(out.get());
    bitmap.draw(target, {0, 0}, {4, 4}, {}, {}, {4, 4}, {4, 4}, false, 0, nullptr);
    EXPECT_EQ(test::all_words(*out), test::all_words(*test::guarded_surface(6, 6, untouched)));
    Region nowhere;
    PixelOpCopy copy;
    bitmap.draw(nowhere, {0, 0}, {4, 4}, {}, {}, {4, 4}, {4, 4}, false, 0, &copy);
}

TEST(Picture, SharesItsBitmapAndComparesCornersBitmapAndShift) {
    Bitmap* created = nullptr;
    Picture p(test::coordinate_surface(6, 3), &created);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(p.bitmap.get(), created);
    EXPECT_EQ(p.c0, (Point{0, 0}));
    EXPECT_EQ(p.c1, (Point{0, 0}));
    EXPECT_EQ(p.c2, (Point{6, 3}));
    EXPECT_EQ(p.c3, (Point{6, 3}));
    EXPECT_TRUE(created->name().empty());
    EXPECT_EQ(created->size(), (Point{6, 3}));

    Picture q = p;
    EXPECT_EQ(p.bitmap.use_count(), 2);
    EXPECT_TRUE(q == p);
    q.flag = 1;
    EXPECT_TRUE(q == p) << "flag is not compared";
    q.shift = 1;
    EXPECT_FALSE(q == p);
    q = p;
    q.c1.x = 1;
    EXPECT_FALSE(q == p);
    EXPECT_FALSE(Picture(test::coordinate_surface(6, 3), nullptr) == p) << "another bitmap";

    std::unique_ptr<Surface> out = test::guarded_surface(8, 4, untouched);
    Region target(out.get());
    PixelOpCopy copy;
    p.draw(target, {1, 1}, {7, 2}, &copy);
    EXPECT_EQ(out->row(1)[1], 0x0000);
    EXPECT_EQ(out->row(2)[6], 0x0105);
    EXPECT_EQ(out->row(2)[7], 0x0100) << "tiled";
    EXPECT_EQ(out->row(3)[1], untouched);
}

TEST(Picture, DefaultDrawsNothingAndANullSurfaceGivesTheDefault) {
    Picture p;
    EXPECT_EQ(p.bitmap.get(), default_bitmap().get());
    EXPECT_TRUE(p == default_picture());
    EXPECT_EQ(p.bitmap->size(), (Point{0, 0}));
    Bitmap* created = nullptr;
    Picture q(nullptr, &created);
    EXPECT_EQ(created, nullptr);
    EXPECT_TRUE(q == default_picture());
    std::unique_ptr<Surface> out = test::guarded_surface(4, 4, untouched);
    Region target(out.get());
    PixelOpCopy copy;
    p.draw(target, {0, 0}, {4, 4}, &copy);
    EXPECT_EQ(test::all_words(*out), test::all_words(*test::guarded_surface(4, 4, untouched)));
}

}  // namespace
