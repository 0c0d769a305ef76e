#include "skin/render/render_surface.h"

#include <algorithm>
#include <utility>

#include "core/log/log.h"
#include "core/text/text.h"
#include "skin/render/rect_ops.h"

int RenderSurface::pixel_count_ = 0;

namespace {

int area(const Surface* s) {
    return s ? s->width() * s->height() : 0;
}

}  // namespace

RenderSurface::RenderSurface() = default;

RenderSurface::RenderSurface(const Point& size) {
    recreate(size);
}

RenderSurface::~RenderSurface() {
    pixel_count_ -= area(owned_.get());
}

bool RenderSurface::recreate(const Point& size) {
    const Point want{std::max(size.x, 0), std::max(size.y, 0)};
    if (owned_ ? owned_->width() == want.x && owned_->height() == want.y : want == Point{0, 0})
        return false;
    pixel_count_ -= area(owned_.get());
    if (clip_depth_ != 0)
        os::gluck(L"RenderSurface::recreate", L"Clip is in effect, cannot resize");
    surface_ = nullptr;
    owned_.reset();
    owned_ = Surface::create(want.x, want.y);
    if (!owned_) {
        os::log() << "RenderSurface::recreate cannot make " << want.x << "x" << want.y << "\n";
        clip_max_ = clip_min_;
        return false;
    }
    surface_ = owned_.get();
    clip_max_ = want;
    pixel_count_ += area(surface_);
    return true;
}

bool RenderSurface::is_empty() const {
    return !owned_ || (owned_->width() == 0 && owned_->height() == 0);
}

void RenderSurface::blit(Region& target, const Point& pos, PixelOp& op) const {
    if (!owned_)
        return;
    copy_rect(target.surface(), pos.x, pos.y, owned_->width(), owned_->height(), owned_.get(), 0, 0,
              target.clip_min().x, target.clip_min().y, target.clip_max().x, target.clip_max().y,
              op);
}

void RenderSurface::blit_scaled(Region& target, const Point& pos, const Point& size,
                                PixelOp& op) const {
    if (!owned_)
        return;
    stretch_rect(target.surface(), pos.x, pos.y, size.x, size.y, owned_.get(), 0, 0,
                 owned_->width(), owned_->height(), target.clip_min().x, target.clip_min().y,
                 target.clip_max().x, target.clip_max().y, op);
}

void RenderSurface::swap(RenderSurface& other) {
    if (clip_depth_ != 0 || other.clip_depth_ != 0)
        os::gluck(L"RenderSurface::swap", L"Clip is in effect, cannot swap");
    std::swap(owned_, other.owned_);
    std::swap(surface_, other.surface_);
    std::swap(clip_min_, other.clip_min_);
    std::swap(clip_max_, other.clip_max_);
}
