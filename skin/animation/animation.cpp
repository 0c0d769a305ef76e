#include "skin/animation/animation.h"

#include "skin/animation/flip_animation.h"
#include "skin/animation/scale_animation.h"
#include "skin/animation/slide_animation.h"

Animation::Animation() : op_(make_alpha_op(0).clone()) {}

Animation::Animation(double speed) : speed_(speed), op_(make_alpha_op(0).clone()) {}

Animation::~Animation() = default;

void Animation::start(RenderSurface* from, int direction, RenderSurface* to) {
    from_.recreate({0, 0});
    to_.recreate({0, 0});
    if (from)
        from_.swap(*from);
    if (to)
        to_.swap(*to);
    direction_ = direction;
    t_ = direction >= 1 ? 0.0 : 1.0;
}

void Animation::step(double dt) {
    t_ += direction_ * speed_ * dt * 5.0;
    if (direction_ > 0 && t_ >= 1.0) {
        t_ = 1.0;
        direction_ = 0;
    } else if (direction_ < 0 && t_ <= 0.0) {
        t_ = 0.0;
        direction_ = 0;
    }
    if (direction_ == 0) {
        from_.recreate({0, 0});
        to_.recreate({0, 0});
    }
}

void Animation::set_op(std::unique_ptr<PixelOp> op) {
    if (op)
        op_ = std::move(op);
}

std::unique_ptr<Animation> create_animation(const std::wstring& name) {
    if (name == L"scale")
        return std::make_unique<ScaleAnimation>();
    if (name == L"pop")
        return std::make_unique<PopAnimation>();
    if (name == L"right")
        return std::make_unique<SlideAnimation>(SlideAnimation::RIGHT);
    if (name == L"bottom")
        return std::make_unique<SlideAnimation>(SlideAnimation::BOTTOM);
    if (name == L"left")
        return std::make_unique<SlideAnimation>(SlideAnimation::LEFT);
    if (name == L"top")
        return std::make_unique<SlideAnimation>(SlideAnimation::TOP);
    if (name == L"flip")
        return std::make_unique<FlipAnimation>();
    return nullptr;
}
