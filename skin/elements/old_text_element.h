#pragma once

#include <string>

#include "skin/elements/element.h"
#include "skin/text/font_handle.h"

// A text of one font, colour and alignment over the element's rectangle,
// optionally broken between words. With "grow" the element wants the
// text's width (it still accepts less) and needs its height. The text is
// drawn only inside the element and the target's clip; children are not
// drawn.
class OldTextElement : public Element {
  public:
    explicit OldTextElement(Element* parent);
    ~OldTextElement() override;

    // "font" (the framework's default font when missing), the translated
    // "text", "grow", "color" (black), "halign", "valign" and "wrap".
    void load(PropertiesImpl& props, const SkinNode* node) override;
    // Takes the text when id is the element's own, then passes it on.
    void set_text_of(const std::wstring& id, const std::wstring& text) override;
    void draw(RenderSurface& target, const Point& origin) override;
    void measure_x(Measure& out) override;
    void measure_y(Measure& out) override;

    // Nothing for the same text; otherwise a new layout when growing, a new
    // drawing when not.
    void set_text(const std::wstring& text);
    const std::wstring& text() const { return text_; }

    void set_font(const FontHandle& font);
    const FontHandle& font() const { return font_; }
    void set_color(const Color& color);
    const Color& color() const { return color_; }
    void set_grow(bool grow);
    bool grow() const { return grow_; }
    // TextHAlign and TextVAlign indices.
    void set_alignment(int halign, int valign, bool wrap);
    int halign() const { return halign_; }
    int valign() const { return valign_; }
    bool wrap() const { return wrap_; }

  private:
    // The text's extent, measured once per text.
    const Point& text_size();

    FontHandle font_;
    Color color_{0, 0, 0, 255};
    std::wstring text_;
    bool grow_ = false;
    Point text_size_{-1, -1};
    int halign_ = HALIGN_CENTER;
    int valign_ = VALIGN_CENTER;
    bool wrap_ = false;
};

// The alignment index of a "halign" ("LEFT", "CENTER", "RIGHT", "JUSTIFY")
// or "valign" ("TOP", "VCENTER", "BOTTOM") name; the centre for an empty or
// unknown name (names are case-sensitive).
int parse_halign(const std::wstring& name);
int parse_valign(const std::wstring& name);
