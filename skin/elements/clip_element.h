#pragma once

#include "skin/elements/element.h"

// Draws its children only inside its own rectangle (and the target's clip).
// Only the drawing is cut; the children are placed as anywhere else.
class ClipElement : public Element {
  public:
    explicit ClipElement(Element* parent) : Element(parent) {}

    void draw(RenderSurface& target, const Point& origin) override;
};
