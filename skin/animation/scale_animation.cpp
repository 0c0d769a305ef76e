#include "skin/animation/scale_animation.h"

#include <cmath>

std::unique_ptr<Animation> ScaleAnimation::clone() const {
    return std::make_unique<ScaleAnimation>();
}

double ScaleAnimation::scale_at(double t) const {
    return t * t;
}

void ScaleAnimation::draw(RenderSurface& target, const Point& origin) {
    draw_scaled(target, origin, scale_at(t_));
}

void ScaleAnimation::draw_scaled(RenderSurface& target, const Point& origin, double k) {
    PixelOpCopy copy;
    from_.blit(target, origin, copy);
    const Point size = to_.size();
    const Point scaled{int(size.x * k), int(size.y * k)};
    const Point offset{int((size.x - scaled.x) * 0.5), int((size.y - scaled.y) * 0.5)};
    to_.blit_scaled(target, origin + offset, scaled, *op_);
}

std::unique_ptr<Animation> PopAnimation::clone() const {
    return std::make_unique<PopAnimation>();
}

double PopAnimation::scale_at(double t) const {
    // Three quarters of a turn: 0 at t = 0, 1 at t = 1, about 1.24 at t = 2/3.
    const double x = t * 4.71238898038469;
    return 1.0 - std::cos(x) / (x + 1.0);
}
