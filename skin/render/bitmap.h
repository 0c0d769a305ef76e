#pragma once

#include <memory>
#include <string>

#include "core/base/shared_ptr.h"
#include "skin/render/geometry.h"
#include "skin/render/pixel_op.h"
#include "skin/render/region.h"
#include "skin/render/surface.h"

// A drawable picture, shared through SharedPtr<BitmapBase>.
class BitmapBase {
  public:
    virtual ~BitmapBase() = default;
    virtual Point size() const = 0;
    // Nine-part drawing into the rectangle at pos of size, within the
    // target's clip: the corner pairs c0..c3 cut the bitmap on each axis into
    // a first border, a middle and a last border (see AxisPlan); the borders
    // keep their size and the middle is tiled. The bitmap is sampled at
    // (coordinate >> shift), corners being in those coordinates. flag is
    // handed through; no drawing uses it. Nothing without an operator.
    virtual void draw(Region& target, const Point& pos, const Point& size, const Point& c0,
                      const Point& c1, const Point& c2, const Point& c3, bool flag, int shift,
                      PixelOp* op) const = 0;
    virtual const std::wstring& name() const = 0;
};

// A 16-bit picture that owns its surface.
class Bitmap final : public BitmapBase {
  public:
    // name: the path it was loaded from without ".bmp"; empty when made from
    // a surface. surface must not be null.
    Bitmap(std::wstring name, std::unique_ptr<Surface> surface);

    Point size() const override;
    // Corners outside the bitmap are clamped to
    // 0 <= c0 <= c1 <= c2 <= c3 <= size << shift; an empty middle is left
    // undrawn (the destination keeps its pixels there).
    void draw(Region& target, const Point& pos, const Point& size, const Point& c0, const Point& c1,
              const Point& c2, const Point& c3, bool flag, int shift, PixelOp* op) const override;
    const std::wstring& name() const override { return name_; }

    Surface& surface() { return *surface_; }
    const Surface& surface() const { return *surface_; }

  private:
    std::wstring name_;
    std::unique_ptr<Surface> surface_;
};

// Has size (0, 0) and draws nothing.
class EmptyBitmap final : public BitmapBase {
  public:
    Point size() const override { return {0, 0}; }
    void draw(Region&, const Point&, const Point&, const Point&, const Point&, const Point&,
              const Point&, bool, int, PixelOp*) const override {}
    const std::wstring& name() const override { return name_; }

  private:
    std::wstring name_;
};

// The one EmptyBitmap of the process, made on first use.
const SharedPtr<BitmapBase>& default_bitmap();
