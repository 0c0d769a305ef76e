#pragma once

#include "skin/render/geometry.h"
#include "skin/render/span_filter.h"
#include "skin/render/surface.h"

// A view of a surface with a clip rectangle: everything that draws takes one.
// The clip runs from clip_min (inclusive) to clip_max (exclusive); set_clip
// keeps it inside the surface or makes it empty. A region without a surface
// draws nothing.
class Region {
  public:
    Region() = default;
    // The clip is the whole surface.
    explicit Region(Surface* surface);
    // The clip is a to b, narrowed as set_clip narrows it.
    Region(Surface* surface, const Point& a, const Point& b);

    // Narrows a-b to the surface; a clip that is empty on either axis becomes
    // the empty clip at its top-left corner. No effect without a surface.
    void set_clip(const Point& a, const Point& b);
    // The filter over the rectangle at pos, within the clip.
    void apply_filter(const Point& pos, const Point& size, SpanFilter& f);
    // The surface's size; (0, 0) without one.
    Point size() const;

    Surface* surface() const { return surface_; }
    const Point& clip_min() const { return clip_min_; }
    const Point& clip_max() const { return clip_max_; }
    // How many ClipScopes are open on this region.
    int clip_depth() const { return clip_depth_; }

  protected:
    Point clip_min_;
    Point clip_max_;
    int clip_depth_ = 0;
    Surface* surface_ = nullptr;

  private:
    friend class ClipScope;
};

// Narrows a region's clip to a rectangle for the scope's lifetime. Scopes
// nest and close in reverse order; while one is open, a RenderSurface must
// not change its size.
class ClipScope {
  public:
    ClipScope(Region& r, const Point& pos, const Point& size);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

  private:
    Point saved_min_;
    Point saved_max_;
    Region* region_;
};
