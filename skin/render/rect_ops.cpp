#include "skin/render/rect_ops.h"

#include <algorithm>

namespace {

// A w×h rectangle at (x, y) cut to the clip (x0, y0)..(x1, y1) narrowed to the
// surface: where it lands, its size, and how much was cut off at its left and
// top (so that a source position can skip as far). In 64 bits so that no sum
// wraps.
struct Clipped {
    long long x, y, w, h;
    long long cut_left, cut_top;
    bool empty() const { return w < 1 || h < 1; }
};

Clipped clipped(const Surface& s, int x, int y, int w, int h, int x0, int y0, int x1, int y1) {
    const long long left = std::max<long long>(x0, 0), top = std::max<long long>(y0, 0);
    const long long right = std::min<long long>(x1, s.width());
    const long long bottom = std::min<long long>(y1, s.height());
    Clipped c{x, y, w, h, 0, 0};
    if (c.x < left) {
        c.cut_left = left - c.x;
        c.w -= c.cut_left;
        c.x = left;
    }
    if (c.y < top) {
        c.cut_top = top - c.y;
        c.h -= c.cut_top;
        c.y = top;
    }
    c.w = std::min(c.w, right - c.x);
    c.h = std::min(c.h, bottom - c.y);
    return c;
}

}  // namespace

void copy_rect(Surface* target, int x, int y, int w, int h, const Surface* source, int sx, int sy,
               int x0, int y0, int x1, int y1, PixelOp& op) {
    if (!target || !source || w < 1 || h < 1 || sx < 0 || sy < 0 ||
        static_cast<long long>(sx) + w > source->width() ||
        static_cast<long long>(sy) + h > source->height())
        return;
    const Clipped c = clipped(*target, x, y, w, h, x0, y0, x1, y1);
    if (c.empty())
        return;
    const long long from_x = sx + c.cut_left, from_y = sy + c.cut_top;
    for (int i = 0; i < c.h; ++i) {
        u16* dst = target->row(int(c.y) + i) + c.x;
        op.span_copy(dst, dst + c.w, source->row(int(from_y) + i) + from_x, i);
    }
}

void stretch_rect(Surface* target, int x, int y, int w, int h, const Surface* source, int sx,
                  int sy, int sw, int sh, int x0, int y0, int x1, int y1, PixelOp& op) {
    // An empty source has no pixel to sample.
    if (!target || !source || w < 1 || h < 1 || sx < 0 || sy < 0 || sw < 1 || sh < 1 ||
        static_cast<long long>(sx) + sw > source->width() ||
        static_cast<long long>(sy) + sh > source->height())
        return;
    // The clip is narrowed to the target, as for copy_rect, so that no row
    // is written outside the surface.
    const Clipped c = clipped(*target, x, y, w, h, x0, y0, x1, y1);
    if (c.empty())
        return;
    const long long step_x = (static_cast<long long>(sw) << 10) / w;
    const long long step_y = (static_cast<long long>(sh) << 10) / h;
    const long long pos_x = (static_cast<long long>(sx) << 10) + c.cut_left * step_x;
    long long pos_y = (static_cast<long long>(sy) << 10) + c.cut_top * step_y;
    // Every position sampled now lies inside the source rectangle, so it
    // fits an int.
    for (int i = 0; i < c.h; ++i, pos_y += step_y) {
        u16* dst = target->row(int(c.y) + i) + c.x;
        const int source_row = int(pos_y >> 10);
        op.span_stretch(dst, dst + c.w, source->row(source_row), int(pos_x), int(step_x),
                        source_row);
    }
}

void apply_filter_rect(Surface* surface, int x, int y, int w, int h, int x0, int y0, int x1, int y1,
                       SpanFilter& f) {
    if (!surface || w < 1 || h < 1)
        return;
    const Clipped c = clipped(*surface, x, y, w, h, x0, y0, x1, y1);
    if (c.empty())
        return;
    for (int i = 0; i < c.h; ++i) {
        u16* row = surface->row(int(c.y) + i) + c.x;
        f.apply(row, row + c.w);
    }
}
