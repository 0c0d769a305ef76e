#pragma once

#include <memory>

#include "skin/elements/element.h"
#include "skin/render/picture.h"
#include "skin/render/pixel_op.h"

// A picture ("src") drawn in nine parts over the element's rectangle through
// a plain copy, or through make_alpha_op("alpha") when the skin gives one.
// With "grow" the element never measures smaller than the whole picture.
// The children are not drawn.
class Image : public Element {
  public:
    explicit Image(Element* parent);
    ~Image() override;

    // "src", "alpha" (-1 when missing) and "grow".
    void load(PropertiesImpl& props, const SkinNode* node) override;
    void draw(RenderSurface& target, const Point& origin) override;
    void measure_x(Measure& out) override;
    void measure_y(Measure& out) override;

    // Nothing for an equal picture; otherwise a new layout when growing, a
    // new drawing when not.
    void set_picture(const Picture& picture);
    const Picture& picture() const { return picture_; }
    // -1 is the plain copy, any other value make_alpha_op(alpha).
    void set_alpha(int alpha);
    PixelOp* op() const { return op_.get(); }
    void set_grow(bool grow);
    bool grow() const { return grow_; }

  private:
    Picture picture_;
    std::unique_ptr<PixelOp> op_;
    bool grow_ = false;
};
