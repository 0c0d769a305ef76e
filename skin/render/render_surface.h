#pragma once

#include <memory>

#include "skin/render/pixel_op.h"
#include "skin/render/region.h"

// A Region that owns its surface: the back buffer, an element's cache, the
// snapshots of animations. GUI thread only. It changes size only while no
// ClipScope is open on it; doing so with one open ends the process.
class RenderSurface : public Region {
  public:
    // No surface; the clip is (0, 0)-(0, 0).
    RenderSurface();
    explicit RenderSurface(const Point& size);
    ~RenderSurface();
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    // A new surface of size (a negative side counts as 0), its pixels
    // uninitialised; clip_max becomes size, clip_min stays. False, with
    // nothing changed, when the surface already has this size or there is
    // none and size is (0, 0); false, without a surface, when no surface of
    // this size can be made.
    bool recreate(const Point& size);
    // No surface, or width and height both 0.
    bool is_empty() const;
    // The whole surface onto target at pos, within the target's clip.
    void blit(Region& target, const Point& pos, PixelOp& op) const;
    // The whole surface scaled to size at pos, within the target's clip.
    void blit_scaled(Region& target, const Point& pos, const Point& size, PixelOp& op) const;
    // Exchanges surfaces and clips with other; no ClipScope may be open on
    // either.
    void swap(RenderSurface& other);

    // The pixels of all live owned surfaces together.
    static int pixel_count() { return pixel_count_; }

  private:
    std::unique_ptr<Surface> owned_;
    static int pixel_count_;
};
