#pragma once

#include "skin/elements/element.h"
#include "skin/render/geometry.h"

// A rectangle of one colour ("color"), limited to the target's clip; alpha
// is ignored and the children are not drawn. Until a skin gives it a colour
// it is 255, 0, 255: the transparent colour key.
class ColorElement : public Element {
  public:
    explicit ColorElement(Element* parent) : Element(parent) {}

    // "color", black when the node has none.
    void load(PropertiesImpl& props, const SkinNode* node) override;
    void draw(RenderSurface& target, const Point& origin) override;

    const Color& color() const { return color_; }
    void set_color(const Color& color);

  private:
    Color color_{255, 0, 255, 255};
};

// The RGB565 value of a colour: 5 bits red, 6 green, 5 blue.
u16 rgb565(const Color& c);
