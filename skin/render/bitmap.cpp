#include "skin/render/bitmap.h"

#include <algorithm>

#include "skin/render/nine_part_plan.h"

namespace {

// The corners of one axis in order inside [0, limit].
struct Cuts {
    int a, b, c, d;
};

Cuts clamped(int a, int b, int c, int d, int limit) {
    Cuts k;
    k.a = std::clamp(a, 0, limit);
    k.b = std::clamp(b, k.a, limit);
    k.c = std::clamp(c, k.b, limit);
    k.d = std::clamp(d, k.c, limit);
    return k;
}

// One destination row from one bitmap row, following the x plan.
void draw_row(u16* dst, const u16* src, const AxisPlan& x, const Cuts& cx, int shift, PixelOp& op) {
    op.span_shift(dst, src, x.first_start, x.first_len, shift);
    dst += x.first_len;
    if (cx.c > cx.b)
        op.span_wrap(dst, src, cx.b + x.phase, x.mid_len, shift, cx.b, cx.c);
    dst += x.mid_len;
    op.span_shift(dst, src, x.last_start, x.last_len, shift);
}

}  // namespace

Bitmap::Bitmap(std::wstring name, std::unique_ptr<Surface> surface)
    : name_(std::move(name)), surface_(std::move(surface)) {}

Point Bitmap::size() const {
    return {surface_->width(), surface_->height()};
}

void Bitmap::draw(Region& target, const Point& pos, const Point& size, const Point& c0,
                  const Point& c1, const Point& c2, const Point& c3, bool, int shift,
                  PixelOp* op) const {
    Surface* out = target.surface();
    if (!op || !out)
        return;
    const Point lo = max_point(max_point(target.clip_min(), {0, 0}), pos);
    const Point hi = min_point(min_point(target.clip_max(), target.size()), pos + size);
    if (hi.x <= lo.x || hi.y <= lo.y)
        return;
    const Cuts cx = clamped(c0.x, c1.x, c2.x, c3.x, surface_->width() << shift);
    const Cuts cy = clamped(c0.y, c1.y, c2.y, c3.y, surface_->height() << shift);
    const AxisPlan px = plan_axis(pos.x, size.x, cx.a, cx.b, cx.c, cx.d, lo.x, hi.x);
    const AxisPlan py = plan_axis(pos.y, size.y, cy.a, cy.b, cy.c, cy.d, lo.y, hi.y);

    int y = py.dest;
    const auto row = [&](int r) {
        draw_row(out->row(y) + px.dest, surface_->row(r >> shift), px, cx, shift, *op);
    };
    for (int i = 0; i < py.first_len; ++i, ++y) row(py.first_start + i);
    if (cy.c > cy.b) {
        for (int i = 0, r = cy.b + py.phase; i < py.mid_len; ++i, ++y) {
            row(r);
            if (++r == cy.c)
                r = cy.b;
        }
    } else {
        y += py.mid_len;
    }
    for (int i = 0; i < py.last_len; ++i, ++y) row(py.last_start + i);
}

const SharedPtr<BitmapBase>& default_bitmap() {
    static const SharedPtr<BitmapBase> empty(new EmptyBitmap);
    return empty;
}
