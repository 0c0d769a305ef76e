#pragma once

#include "skin/animation/animation.h"

// "to" slides in from one side and pushes "from" out at the other; both are
// clipped to the rectangle of "to".
class SlideAnimation final : public Animation {
  public:
    enum Side : int { RIGHT = 0, BOTTOM = 1, LEFT = 2, TOP = 3 };

    explicit SlideAnimation(int side) : side_(side) {}
    std::unique_ptr<Animation> clone() const override;
    void draw(RenderSurface& target, const Point& origin) override;

    int side() const { return side_; }

  private:
    int side_;
};
