#pragma once

#include "skin/animation/animation.h"

// Turns the picture about the horizontal axis through its centre, in
// perspective: "from" on the front, "to" on the back (drawn with its rows
// reversed, so that it ends upright). The pixels are written directly, with
// neither operator nor colour key, inside the rectangle of "to" at the origin
// and the target's clip. A "to" narrower or lower than 2 pixels draws nothing.
class FlipAnimation final : public Animation {
  public:
    FlipAnimation() : Animation(0.5) {}
    std::unique_ptr<Animation> clone() const override;
    void start(RenderSurface* from, int direction, RenderSurface* to) override;
    void draw(RenderSurface& target, const Point& origin) override;

    // Which picture the last frame showed: true for "to".
    bool show_to() const { return show_to_; }

  private:
    // One picture's edges in units of half the height of "to", at depth 2.
    struct Geometry {
        double left[3] = {0, 0, 0};
        double right[3] = {0, 0, 0};
        double half_height = 0;
    };
    static Geometry geometry_of(const RenderSurface& s, int hx, int hy);

    Point size_;
    Geometry from_geometry_;
    Geometry to_geometry_;
    bool show_to_ = false;
};
