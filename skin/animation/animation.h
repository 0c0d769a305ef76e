#pragma once

#include <memory>
#include <string>

#include "skin/render/geometry.h"
#include "skin/render/pixel_op.h"
#include "skin/render/render_surface.h"

// A visibility animation: two snapshots, "from" and "to", a progress t in
// [0, 1] and a direction (+1 appearing toward 1, -1 disappearing toward 0, 0
// stopped). An element starts it with its own picture as "to" and draws
// nothing but the animation while it runs; the application plays clones of
// a form's animation between two forms. The animation owns its snapshots
// (taken over by exchanging surfaces, never by copying pixels) and releases
// them as soon as it stops. GUI thread only.
class Animation {
  public:
    Animation();
    virtual ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // A fresh animation of the same kind: stopped, t 0, no snapshots, the
    // default operator.
    virtual std::unique_ptr<Animation> clone() const = 0;
    // Takes the pixels of from and to over (either may be null), leaving
    // the caller empty surfaces; t starts at 0 for a direction of 1 or more,
    // else at 1.
    virtual void start(RenderSurface* from, int direction, RenderSurface* to);
    // The current frame with its top-left corner at origin.
    virtual void draw(RenderSurface& target, const Point& origin) = 0;

    // Advances t by direction x speed x dt x 5 (0.2 s for a whole animation
    // at speed 1); reaching an end stops it and releases the snapshots.
    void step(double dt);
    // Sets the direction of travel; t goes on from where it is.
    void set_direction(int direction) { direction_ = direction; }

    int direction() const { return direction_; }
    bool is_running() const { return direction_ != 0; }
    double t() const { return t_; }
    double speed() const { return speed_; }
    const RenderSurface& from() const { return from_; }
    const RenderSurface& to() const { return to_; }
    PixelOp& op() { return *op_; }
    // The operator through which "to" is drawn.
    void set_op(std::unique_ptr<PixelOp> op);

  protected:
    explicit Animation(double speed);

    int direction_ = 0;
    double t_ = 0.0;
    double speed_ = 1.0;
    RenderSurface from_;
    RenderSurface to_;
    std::unique_ptr<PixelOp> op_;
};

// The animation of that name: "scale", "pop", "right", "bottom", "left",
// "top" or "flip" (case-sensitive); null for any other name.
std::unique_ptr<Animation> create_animation(const std::wstring& name);
