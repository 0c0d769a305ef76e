#include "skin/elements/old_text_element.h"

#include "skin/store/properties_impl.h"
#include "skin/text/default_font.h"

#include <algorithm>

OldTextElement::OldTextElement(Element* parent) : Element(parent) {}

OldTextElement::~OldTextElement() = default;

int parse_halign(const std::wstring& name) {
    if (name == L"LEFT")
        return HALIGN_LEFT;
    if (name == L"RIGHT")
        return HALIGN_RIGHT;
    if (name == L"JUSTIFY")
        return HALIGN_JUSTIFY;
    return HALIGN_CENTER;
}

int parse_valign(const std::wstring& name) {
    if (name == L"TOP")
        return VALIGN_TOP;
    if (name == L"BOTTOM")
        return VALIGN_BOTTOM;
    return VALIGN_CENTER;
}

void OldTextElement::set_text_of(const std::wstring& id, const std::wstring& text) {
    if (id == this->id())
        set_text(text);
    Element::set_text_of(id, text);
}

void OldTextElement::set_text(const std::wstring& text) {
    if (text == text_)
        return;
    text_ = text;
    text_size_ = {-1, -1};
    if (grow_)
        invalidate_layout();
    else
        invalidate();
}

void OldTextElement::set_font(const FontHandle& font) {
    font_ = font;
    text_size_ = {-1, -1};
    invalidate_layout();
}

void OldTextElement::set_color(const Color& color) {
    color_ = color;
    invalidate();
}

void OldTextElement::set_grow(bool grow) {
    grow_ = grow;
    invalidate_layout();
}

void OldTextElement::set_alignment(int halign, int valign, bool wrap) {
    halign_ = halign;
    valign_ = valign;
    wrap_ = wrap;
    invalidate();
}

void OldTextElement::draw(RenderSurface& target, const Point& origin) {
    // The element's own rectangle is the clip too, so a wrapped text that
    // runs past its bottom does not spill over its neighbours.
    font_.draw_text(target, color_, text_, origin, size(), halign_, valign_, wrap_, origin, size());
}

const Point& OldTextElement::text_size() {
    if (text_size_ == Point{-1, -1})
        font_.text_extent(text_size_, text_);
    return text_size_;
}

void OldTextElement::measure_x(Measure& out) {
    Element::measure_x(out);
    if (grow_)
        out.size = std::max(out.size, text_size().x);
}

void OldTextElement::measure_y(Measure& out) {
    Element::measure_y(out);
    if (grow_) {
        out.size = std::max(out.size, text_size().y);
        out.min = std::max(out.min, text_size().y);
    }
}

void OldTextElement::load(PropertiesImpl& props, const SkinNode* node) {
    Element::load(props, node);
    const SkinFont* font = props.get_font(node, L"font", nullptr);
    font_ = font ? FontHandle(*font) : default_font();
    static const std::wstring empty;
    const std::wstring* text = props.get_string(node, L"text", &empty);
    text_ = props.translate(*text);
    text_size_ = {-1, -1};
    grow_ = props.get_int(node, L"grow", 0) != 0;
    props.get_color(color_, node, L"color", Color{0, 0, 0, 255});
    halign_ = parse_halign(*props.get_string(node, L"halign", &empty));
    valign_ = parse_valign(*props.get_string(node, L"valign", &empty));
    wrap_ = props.get_int(node, L"wrap", 0) != 0;
    invalidate_layout();
}
