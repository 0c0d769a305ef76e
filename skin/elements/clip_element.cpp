#include "skin/elements/clip_element.h"

void ClipElement::draw(RenderSurface& target, const Point& origin) {
    ClipScope clip(target, origin, size());
    Element::draw(target, origin);
}
