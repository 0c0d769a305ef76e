#include "skin/render/region.h"

#include "skin/render/rect_ops.h"

Region::Region(Surface* surface) : surface_(surface) {
    if (surface)
        clip_max_ = {surface->width(), surface->height()};
}

Region::Region(Surface* surface, const Point& a, const Point& b)
    : clip_min_(a), clip_max_(b), surface_(surface) {
    set_clip(a, b);
}

void Region::set_clip(const Point& a, const Point& b) {
    if (!surface_)
        return;
    const Point lo = max_point({0, 0}, a);
    Point hi = min_point(size(), b);
    if (hi.x <= lo.x || hi.y <= lo.y)
        hi = lo;
    clip_min_ = lo;
    clip_max_ = hi;
}

void Region::apply_filter(const Point& pos, const Point& size, SpanFilter& f) {
    apply_filter_rect(surface_, pos.x, pos.y, size.x, size.y, clip_min_.x, clip_min_.y, clip_max_.x,
                      clip_max_.y, f);
}

Point Region::size() const {
    if (!surface_)
        return {0, 0};
    return {surface_->width(), surface_->height()};
}

ClipScope::ClipScope(Region& r, const Point& pos, const Point& size)
    : saved_min_(r.clip_min_), saved_max_(r.clip_max_), region_(&r) {
    ++r.clip_depth_;
    r.set_clip(max_point(saved_min_, pos), min_point(saved_max_, pos + size));
}

ClipScope::~ClipScope() {
    region_->set_clip(saved_min_, saved_max_);
    --region_->clip_depth_;
}
