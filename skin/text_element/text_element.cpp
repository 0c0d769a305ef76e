#include "skin/text_element/text_element.h"

#include "skin/store/properties_impl.h"
#include "skin/text/default_font.h"

namespace {

// The space class: blank, tab, carriage return, line feed, vertical tab,
// form feed.
bool is_space(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

}  // namespace

std::wstring expand_escapes(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c != L'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const wchar_t n = text[i + 1];
        if (n == L'n')
            out += L'\n';
        else if (n == L't')
            out += L'\t';
        else if (n == L'\\')
            out += L'\\';
        else {
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}

// The state of one parse: the source with tabs (and, for one line, line
// ends) turned into blanks, and the reading position.
struct TextElement::Parser {
    TextElement& owner;
    const FontHandle& font;
    const Color& color;
    TextWords::iterator before;
    std::wstring src;
    size_t pos = 0;
    size_t word_start = 0;
    int spaces = 0;
    int newlines = 0;
    int line_width = 0;
    bool at_line_start = true;
    int index = 0;
    TextWords::iterator last;

    wchar_t at(size_t i) const { return i < src.size() ? src[i] : L'\0'; }

    // Adds the word and leaves pos where it is: the reader moves on past the
    // character that ended the word, and the leading line feeds have already
    // been passed.
    void add_word(const std::wstring& t) {
        TextWord w;
        w.font = font;
        w.color = color;
        w.text = t;
        w.spaces = spaces;
        w.newlines = newlines;
        Point size;
        font.measure(size, L" ", 0, nullptr, nullptr, nullptr);
        w.space_width = size.x;
        w.spaces_width = w.spaces * w.space_width;
        const int space_height = size.y;
        font.measure(size, t, 0, nullptr, &w.descent, &w.caret_x);
        w.caret_x.resize(t.size());
        w.width = size.x;
        w.height = t.empty() ? 0 : size.y;
        if (w.height == 0 && (w.spaces || w.newlines))
            w.height = space_height;
        w.char_count = int(t.size()) + w.spaces + w.newlines;

        line_width += w.width + w.spaces_width;
        if (w.newlines) {
            owner.content_width_ = std::max(owner.content_width_, line_width);
            line_width = 0;
        }
        if (!owner.style_.wrap)
            owner.content_width_ += w.width + w.spaces_width;
        at_line_start = w.newlines != 0;
        last = owner.words_.insert(before, std::move(w));
        ++index;
    }

    void next_word() {
        word_start = pos;
        spaces = newlines = 0;
        bool seen = false;
        std::wstring t;
        while (pos < src.size()) {
            const wchar_t c = src[pos];
            const wchar_t n = at(pos + 1);
            if (c == L'\n') {
                ++newlines;
                if (n != L'\n') {
                    add_word(t);
                    ++pos;
                    return;
                }
            } else if (is_space(c) && at_line_start && n != L'\n') {
                // Blanks that begin a line stay inside the next word's text.
            } else if (is_space(c)) {
                if (seen)
                    ++spaces;
                else
                    spaces += 1 + int(pos - word_start);
                if (!is_space(n)) {
                    add_word(t);
                    ++pos;
                    return;
                }
            } else {
                at_line_start = false;
                seen = true;
                if (is_space(n))
                    t = src.substr(word_start, pos + 1 - word_start);
            }
            ++pos;
        }
        // The text ended inside the word: after visible characters (a blank
        // or line feed at the end has already added its word), or after
        // blanks that began a line.
        if (seen)
            t = src.substr(word_start);
        else
            spaces = int(pos - word_start);
        add_word(t);
    }
};

TextElement::TextElement(Element* parent) : Element(parent) {
    caret_word_ = words_.end();
}

TextElement::~TextElement() = default;

void TextElement::set_style(const TextStyle& style) {
    style_ = style;
    if (style_.grow_min)
        style_.grow = true;
    caret_color_ = style_.color;
}

void TextElement::load(PropertiesImpl& props, const SkinNode* node) {
    Element::load(props, node);

    static const std::wstring empty;
    auto string_of = [&](const wchar_t* key) -> const std::wstring& {
        const std::wstring* found = props.get_string(node, key, &empty);
        return found ? *found : empty;
    };
    TextStyle s;
    const SkinFont* font = props.get_font(node, L"font", nullptr);
    s.font = font ? *font : default_font();
    props.get_color(s.color, node, L"color", s.color);
    s.halign = parse_halign(string_of(L"halign"));
    s.valign = parse_valign(string_of(L"valign"));
    s.wrap = props.get_int(node, L"wrap", 0) != 0;
    s.grow = props.get_int(node, L"grow", 0) != 0;
    s.grow_min = props.get_int(node, L"grow_min", 0) != 0;
    set_style(s);
    bind_icons();

    // A node loaded again adds its words after the old ones; the text then no
    // longer tells the words, so the next set_text parses whatever it gets.
    const bool had_words = !words_.empty();
    text_ = expand_escapes(props.translate(string_of(L"text")));
    parse(text_, style_.font, style_.color, int(words_.size()), words_.end());
    appended_ = had_words;

    caret_word_index_ = 0;
    caret_word_ = words_.begin();
    caret_char_ = 0;
    caret_wrapped_ = false;
    invalidate_layout();
}

void TextElement::bind_icons() {
    left_icon_ = find(L"#left");
    right_icon_ = find(L"#right");
    if (left_icon_)
        left_icon_->set_listener(nullptr);
    if (right_icon_)
        right_icon_->set_listener(nullptr);
}

int TextElement::parse(const std::wstring& text, const FontHandle& font, const Color& color,
                       int start_index, TextWords::iterator before) {
    if (text.empty())
        return start_index;
    Parser p{*this, font, color, before, std::wstring(), 0,           0,
             0,     0,    0,     true,   start_index,    words_.end()};
    p.src.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\t')
            p.src += L"    ";
        else if (!style_.wrap && (c == L'\r' || c == L'\n'))
            p.src += L' ';
        else
            p.src += c;
    }
    while (p.at(p.pos) == L'\n') {
        ++p.pos;
        ++p.newlines;
    }
    if (p.newlines)
        p.add_word(std::wstring());
    while (p.pos < p.src.size()) p.next_word();
    content_width_ = std::max(content_width_, p.line_width);
    if (p.index != start_index) {
        caret_word_index_ = p.index - 1;
        caret_word_ = p.last;
        caret_char_ = p.last->char_count - 1;
    }
    return p.index;
}

void TextElement::reparse() {
    clear_layout();
    words_.clear();
    caret_word_ = words_.end();
    content_width_ = 0;
    appended_ = false;
    parse(text_, style_.font, style_.color, 0, words_.end());
    if (style_.grow) {
        invalidate_layout();
    } else {
        content_height_ = relayout();
    }
    invalidate();
}

void TextElement::set_text(const std::wstring& text) {
    if (text == text_ && !appended_)
        return;
    text_ = text;
    reparse();
}

void TextElement::refresh() {
    reparse();
}

void TextElement::append_text(const std::wstring& text, const FontHandle& font,
                              const Color& color) {
    if (text.empty())
        return;
    parse(text, font, color, int(words_.size()), words_.end());
    text_ += text;
    appended_ = true;
    if (style_.grow) {
        invalidate_layout();
    } else {
        // Laid out now, so that the new words show at once.
        content_height_ = relayout();
    }
    invalidate();
}

void TextElement::set_text_of(const std::wstring& id, const std::wstring& text) {
    if (id == this->id())
        set_text(text);
    Element::set_text_of(id, text);
}

int TextElement::word_source_text(const TextWord& w, std::wstring& out) {
    out += w.text;
    out.append(size_t(w.spaces), L' ');
    out.append(size_t(w.newlines), L'\n');
    return int(w.text.size());
}

void TextElement::on_touch_move(const TouchEvent& e) {
    gesture_.add_sample(e);
    if (!gesture_.is_dragging())
        return;
    const Point d = gesture_.last_delta();
    if (!style_.wrap && (style_.halign == HALIGN_LEFT || style_.halign == HALIGN_CENTER)) {
        scroll_x_ = std::min(scroll_x_ + d.x, 0);
        if (-scroll_x_ > content_width_)
            scroll_x_ = -content_width_;
    }
    scroll_y_ -= d.y;
    if (scroll_y_ < 0)
        scroll_y_ = 0;
    else
        scroll_y_ = std::min(scroll_y_, double(std::max(content_height_ - height(), 0)));
    invalidate();
}

bool TextElement::on_touch(const TouchEvent& e) {
    gesture_.on_touch(e);
    return true;
}
