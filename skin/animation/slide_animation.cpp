#include "skin/animation/slide_animation.h"

#include "skin/render/region.h"

std::unique_ptr<Animation> SlideAnimation::clone() const {
    return std::make_unique<SlideAnimation>(side_);
}

void SlideAnimation::draw(RenderSurface& target, const Point& origin) {
    const Point size = to_.size();
    const double u = 1.0 - t_;
    Point to_offset;
    Point from_offset;
    switch (side_) {
        case RIGHT:
            to_offset = {int(u * size.x), 0};
            from_offset = {to_offset.x - size.x, 0};
            break;
        case BOTTOM:
            to_offset = {0, int(u * size.y)};
            from_offset = {0, to_offset.y - size.y};
            break;
        case LEFT:
            to_offset = {int(u * -size.x), 0};
            from_offset = {size.x + to_offset.x, 0};
            break;
        default:
            to_offset = {0, int(u * -size.y)};
            from_offset = {0, size.y + to_offset.y};
            break;
    }
    ClipScope clip(target, origin, size);
    PixelOpCopy copy;
    from_.blit(target, origin + from_offset, copy);
    to_.blit(target, origin + to_offset, *op_);
}
