#pragma once

#include <string>
#include <vector>

#include "skin/elements/form.h"
#include "skin/render/render_surface.h"
#include "skin/render/span_filter.h"
#include "skin/text_element/text_element.h"
#include "tests/support/fake_font.h"

namespace test {

// A fake font of 2-pixel characters, 4 high with a descent of 1: each visible
// character inks one column, rows top .. top + 2 of its line.
inline FakeFontSpec narrow_font() {
    FakeFontSpec s;
    s.width = 2;
    s.height = 4;
    s.descent = 1;
    s.widths[L'W'] = 20;
    return s;
}

// A text element that lets tests reach the caret state an edit moves.
class ProbeText : public TextElement {
  public:
    using TextElement::TextElement;
    void make_edit() { is_edit_ = true; }
    void set_caret(int word_index, int character, bool wrapped = false) {
        caret_word_index_ = word_index;
        caret_word_ = std::next(edit_words().begin(), word_index);
        caret_char_ = character;
        caret_wrapped_ = wrapped;
        caret_phase_ = 0.0;
    }
    void set_caret_look(const Color& colour, const Point& size) {
        caret_color_ = colour;
        caret_size_ = size;
        caret_phase_ = 0.0;
    }
    int caret_word_index() const { return caret_word_index_; }
    int caret_char() const { return caret_char_; }
    bool caret_on(const TextWord* w) const { return &*caret_word_ == w; }
};

constexpr u16 kPaper = 0x1234;
const Color kBlack{0, 0, 0, 255};
const Color kRed{255, 0, 0, 255};
const Color kBlue{0, 0, 255, 255};

// A text element in a form, with the fake font as its style's font.
struct TextFixture {
    explicit TextFixture(FakeFontSpec spec = narrow_font())
        : backend(spec), font(FontDesc(L"Sans", 12, 1)) {
        form.set_visible(true);
        text = new ProbeText(&form);
        TextStyle s;
        s.font = font;
        s.halign = HALIGN_LEFT;
        s.valign = VALIGN_TOP;
        text->set_style(s);
    }
    void style(int halign, bool wrap, int valign = VALIGN_TOP) {
        TextStyle s = text->style();
        s.halign = halign;
        s.wrap = wrap;
        s.valign = valign;
        text->set_style(s);
    }
    void place(int w, int h) {
        text->set_x(0, w);
        text->set_y(0, h);
    }
    // The element drawn at origin on a fresh surface of paper.
    void draw(const Point& surface_size, const Point& origin = {0, 0}) {
        target.recreate(surface_size);
        FillFilter fill(kPaper);
        target.apply_filter({0, 0}, surface_size, fill);
        text->draw(target, origin);
    }
    // One row of the surface: '.' paper, '#' black, 'r' red, '|' blue,
    // '?' anything else (the text's opaque mark ignored).
    std::string row(int y) const {
        std::string out;
        const Surface& s = *target.surface();
        for (int x = 0; x < s.width(); ++x) {
            const u16 p = s.row(y)[x];
            const u16 c = u16(p & ~0x0020);
            out += p == kPaper   ? '.'
                   : c == 0x0000 ? '#'
                   : c == 0xF800 ? 'r'
                   : c == 0x001F ? '|'
                                 : '?';
        }
        return out;
    }
    // The rows that hold anything but paper.
    std::vector<int> inked_rows() const {
        std::vector<int> out;
        for (int y = 0; y < target.surface()->height(); ++y)
            if (row(y).find_first_not_of('.') != std::string::npos)
                out.push_back(y);
        return out;
    }

    FakeFontBackend backend;
    FontHandle font;
    Form form;
    ProbeText* text;
    RenderSurface target;
};

// The words as "text/spaces/newlines".
inline std::vector<std::wstring> words_of(const TextElement& t) {
    std::vector<std::wstring> out;
    for (const TextWord& w : t.words())
        out.push_back(w.text + L"/" + std::to_wstring(w.spaces) + L"/" +
                      std::to_wstring(w.newlines));
    return out;
}

// The lines as "[run,run] width x height", the ellipsis as "~".
inline std::vector<std::wstring> lines_of(const TextElement& t) {
    std::vector<std::wstring> out;
    for (const TextLine& l : t.lines()) {
        std::wstring s = L"[";
        for (int k = 0; k < l.run_count; ++k) {
            const TextRun& r = *t.runs()[size_t(l.first_run + k)];
            s += (k ? L"," : L"") + (r.offset < 0 ? std::wstring(L"~") : r.text);
        }
        s += L"] " + std::to_wstring(l.width) + L"x" + std::to_wstring(l.height);
        out.push_back(s);
    }
    return out;
}

}  // namespace test
