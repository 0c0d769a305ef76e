#include "skin/render/rect_ops.h"

#include <algorithm>

namespace {

// The clip narrowed to the surface, in 64 bits so that no sum below wraps.
struct Bounds {
    long long left, top, right, bottom;
};

Bounds narrowed(const Surface& s, int x0, int y0, int x1, int y1) {
    return {std::max<long long>(x0, 0), std::max<long long>(y0, 0),
            std::min<long long>(x1, s.width()), std::min<long long>(y1, s.height())};
}

}  // namespace

void copy_rect(Surface* target, int x, int y, int w, int h, const Surface* source, int sx, int sy,
               int x0, int y0, int x1, int y1, PixelOp& op) {
    if (!target || !source || w < 1 || h < 1 || sx < 0 || sy < 0 ||
        static_cast<long long>(sx) + w > source->width() ||
        static_cast<long long>(sy) + h > source->height())
        return;
    const Bounds b = narrowed(*target, x0, y0, x1, y1);
    long long dx = x, dy = y, cw = w, ch = h, from_x = sx, from_y = sy;
    if (dx < b.left) {
        from_x += b.left - dx;
        cw -= b.left - dx;
        dx = b.left;
    }
    if (dy < b.top) {
        from_y += b.top - dy;
        ch -= b.top - dy;
        dy = b.top;
    }
    cw = std::min(cw, b.right - dx);
    ch = std::min(ch, b.bottom - dy);
    if (cw < 1 || ch < 1)
        return;
    for (int i = 0; i < ch; ++i) {
        u16* dst = target->row(int(dy) + i) + dx;
        op.span_copy(dst, dst + cw, source->row(int(from_y) + i) + from_x, i);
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
    const Bounds b = narrowed(*target, x0, y0, x1, y1);
    const long long step_x = (static_cast<long long>(sw) << 10) / w;
    const long long step_y = (static_cast<long long>(sh) << 10) / h;
    long long pos_x = static_cast<long long>(sx) << 10, pos_y = static_cast<long long>(sy) << 10;
    long long dx = x, dy = y, cw = w, ch = h;
    if (dx < b.left) {
        cw -= b.left - dx;
        pos_x += (b.left - dx) * step_x;
        dx = b.left;
    }
    if (dy < b.top) {
        ch -= b.top - dy;
        pos_y += (b.top - dy) * step_y;
        dy = b.top;
    }
    cw = std::min(cw, b.right - dx);
    ch = std::min(ch, b.bottom - dy);
    if (cw < 1 || ch < 1)
        return;
    // Every position sampled now lies inside the source rectangle, so it
    // fits an int.
    for (int i = 0; i < ch; ++i, pos_y += step_y) {
        u16* dst = target->row(int(dy) + i) + dx;
        const int source_row = int(pos_y >> 10);
        op.span_stretch(dst, dst + cw, source->row(source_row), int(pos_x), int(step_x),
                        source_row);
    }
}

void apply_filter_rect(Surface* surface, int x, int y, int w, int h, int x0, int y0, int x1, int y1,
                       SpanFilter& f) {
    if (!surface || w < 1 || h < 1)
        return;
    const Bounds b = narrowed(*surface, x0, y0, x1, y1);
    long long dx = x, dy = y, cw = w, ch = h;
    if (dx < b.left) {
        cw -= b.left - dx;
        dx = b.left;
    }
    if (dy < b.top) {
        ch -= b.top - dy;
        dy = b.top;
    }
    cw = std::min(cw, b.right - dx);
    ch = std::min(ch, b.bottom - dy);
    if (cw < 1 || ch < 1)
        return;
    for (int i = 0; i < ch; ++i) {
        u16* row = surface->row(int(dy) + i) + dx;
        f.apply(row, row + cw);
    }
}
