#pragma once

#include "skin/animation/animation.h"

// "to" grows from its centre over "from", by t x t of its size.
class ScaleAnimation : public Animation {
  public:
    ScaleAnimation() = default;
    std::unique_ptr<Animation> clone() const override;
    void draw(RenderSurface& target, const Point& origin) override;

  protected:
    explicit ScaleAnimation(double speed) : Animation(speed) {}
    // The scale of "to" at progress t.
    virtual double scale_at(double t) const;
    // Draws both pictures with "to" scaled by k about its centre.
    void draw_scaled(RenderSurface& target, const Point& origin, double k);
};

// As ScaleAnimation at half the speed, with a scale that overshoots before
// it settles, so that the picture bounces into place.
class PopAnimation final : public ScaleAnimation {
  public:
    PopAnimation() : ScaleAnimation(0.5) {}
    std::unique_ptr<Animation> clone() const override;

  protected:
    double scale_at(double t) const override;
};
