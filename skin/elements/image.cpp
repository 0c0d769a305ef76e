#include "skin/elements/image.h"

#include "skin/store/properties_impl.h"

#include <algorithm>

Image::Image(Element* parent) : Element(parent) {}

Image::~Image() = default;

void Image::set_alpha(int alpha) {
    if (alpha != -1)
        op_ = make_alpha_op(alpha).clone();
    else
        op_ = std::make_unique<PixelOpCopy>();
    invalidate();
}

void Image::set_grow(bool grow) {
    grow_ = grow;
    invalidate_layout();
}

void Image::set_picture(const Picture& picture) {
    if (picture == picture_)
        return;
    picture_ = picture;
    if (grow_)
        invalidate_layout();
    else
        invalidate();
}

void Image::draw(RenderSurface& target, const Point& origin) {
    // Without an operator (never loaded) the picture draws nothing.
    picture_.draw(target, origin, size(), op_.get());
}

void Image::measure_x(Measure& out) {
    Element::measure_x(out);
    if (grow_) {
        const int full = picture_.c3.x - picture_.c0.x;
        out.size = std::max(out.size, full);
        out.min = std::max(out.min, full);
    }
}

void Image::measure_y(Measure& out) {
    Element::measure_y(out);
    if (grow_) {
        const int full = picture_.c3.y - picture_.c0.y;
        out.size = std::max(out.size, full);
        out.min = std::max(out.min, full);
    }
}

void Image::load(PropertiesImpl& props, const SkinNode* node) {
    Element::load(props, node);
    props.get_picture(picture_, node, L"src", default_picture());
    set_alpha(props.get_int(node, L"alpha", -1));
    set_grow(props.get_int(node, L"grow", 0) != 0);
}
