#include "skin/elements/color_element.h"

#include "skin/store/properties_impl.h"

#include "skin/render/span_filter.h"

u16 rgb565(const Color& c) {
    return u16(((c.r & 0xF8) << 8) | ((c.g & 0xFC) << 3) | (c.b >> 3));
}

void ColorElement::set_color(const Color& color) {
    color_ = color;
    invalidate();
}

void ColorElement::draw(RenderSurface& target, const Point& origin) {
    FillFilter fill(rgb565(color_));
    target.apply_filter(origin, size(), fill);
}

void ColorElement::load(PropertiesImpl& props, const SkinNode* node) {
    Element::load(props, node);
    props.get_color(color_, node, L"color", Color{0, 0, 0, 255});
    invalidate();
}
