#include "skin/edit/edit_element.h"

#include <algorithm>

#include "platform/edit/native_edit_box.h"
#include "skin/edit/edit_host.h"
#include "skin/elements/form.h"
#include "skin/input/key_code.h"
#include "skin/store/properties_impl.h"

namespace {

// The space class, as the parse knows it.
bool is_space(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// The line feeds of a run that lie at or before its character j.
int line_feeds_through(const TextRun& run, int j) {
    if (!run.has_spaces || run.word->newlines == 0)
        return 0;
    const int first_feed = run.char_count - run.word->newlines;
    return std::max(0, j - first_feed + 1);
}

}  // namespace

EditElement::EditElement(Element* parent) : TextElement(parent) {
    is_edit_ = true;
    if (form())
        form()->register_input(this);
}

EditElement::~EditElement() {
    // The host must not keep the focus on an edit that is gone.
    EditHost* host = EditHost::current();
    if (host && host->focused_edit() == this)
        host->set_native_edit(nullptr, native_);
    if (form())
        form()->unregister_input(this);
}

void EditElement::load(PropertiesImpl& props, const SkinNode* node) {
    TextElement::load(props, node);
    props.get_color(background_color_, node, L"background_color", Color{0, 0, 0, 255});
}

bool EditElement::has_focus() const {
    EditHost* host = EditHost::current();
    return host && host->focused_edit() == this;
}

bool EditElement::scrolls_sideways() const {
    return !style().wrap && (style().halign == HALIGN_LEFT || style().halign == HALIGN_CENTER);
}

void EditElement::notify() {
    if (edit_listener_)
        edit_listener_->on_text_changed(this);
}

void EditElement::set_text(const std::wstring& text) {
    TextElement::set_text(text);
    notify();
}

void EditElement::set_selection(int start, int end) {
    if (!native_)
        return;
    EditHost* host = EditHost::current();
    platform::NativeEditBox* box = host ? host->native_box() : nullptr;
    if (box)
        box->set_selection(start, end);
}

void EditElement::take_focus() {
    if (has_focus())
        return;
    if (form()) {
        form()->unregister_input(this);
        form()->register_input(this);
    }
    if (EditHost* host = EditHost::current())
        host->set_native_edit(this, native_);
    caret_to_end();
    Point blank;
    font().measure(blank, L" ", 0, nullptr, nullptr, nullptr);
    caret_size_ = {int(blank.x * 0.25 + 0.5), blank.y};
}

void EditElement::set_caret(TextWords::iterator w, int index, int character) {
    caret_word_ = w;
    caret_word_index_ = index;
    caret_char_ = character;
}

void EditElement::caret_to_end() {
    TextWords& words = edit_words();
    if (words.empty())
        return;
    auto last = std::prev(words.end());
    set_caret(last, int(words.size()) - 1, last->char_count - 1);
}

void EditElement::on_visible_changed(bool effective) {
    TextElement::on_visible_changed(effective);
    if (!effective && has_focus())
        EditHost::current()->set_native_edit(nullptr, native_);
}

bool EditElement::on_touch(const TouchEvent& e) {
    if (e.pressed) {
        if (form()) {
            form()->unregister_input(this);
            form()->register_input(this);
        }
        if (has_focus())
            place_caret_at(e.x, e.y);
        else
            take_focus();
    }
    return TextElement::on_touch(e);
}

void EditElement::update(double dt) {
    if (native_) {
        TextElement::update(dt);
        return;
    }
    gesture().tick(dt);
    if (!has_focus()) {
        caret_phase_ = 1.0;
        return;
    }
    caret_phase_ += dt;
    if (caret_phase_ >= 0.5 && !caret_hidden_) {
        invalidate();
        caret_hidden_ = true;
    }
    if (caret_phase_ >= 1.0) {
        caret_phase_ = 0.0;
        caret_hidden_ = false;
        invalidate();
    }
}

void EditElement::arrange_y() {
    TextElement::arrange_y();
    scroll_to_caret();
    if (EditHost* host = EditHost::current())
        host->place_native_edit(this);
}

bool EditElement::on_key(const KeyEvent& e) {
    if (!e.down || !has_focus())
        return false;
    caret_phase_ = 0.0;
    if (e.code == KEY_BACKSPACE && !text().empty()) {
        delete_before_caret();
        return true;
    }
    if (e.code == KEY_ENTER) {
        on_char(L"\n");
        caret_wrapped_ = false;
        return true;
    }
    if (caret_word_index_ >= int(words().size()))
        return false;
    if (lines().empty() && !scrolls_sideways())
        return false;
    const bool wrap = style().wrap;
    switch (e.code) {
        case KEY_DOWN:
            if (wrap)
                caret_down();
            break;
        case KEY_UP:
            if (wrap)
                caret_up();
            break;
        case KEY_RIGHT:
            caret_right();
            keep_caret_visible();
            break;
        case KEY_LEFT:
            caret_left();
            if (!wrap)
                keep_caret_visible();
            break;
        default:
            return false;
    }
    scroll_to_caret();
    invalidate();
    return true;
}

bool EditElement::on_char(const std::wstring& text) {
    // The first edit of the form's input takes every character.
    if (!text.empty() && has_focus())
        insert_text(text);
    return true;
}

// --- Caret moves -------------------------------------------------------------

void EditElement::caret_right() {
    if (caret_word_ == edit_words().end())
        return;
    if (caret_char_ >= caret_word_->char_count - 1) {
        auto next = std::next(caret_word_);
        if (next != edit_words().end())
            set_caret(next, caret_word_index_ + 1, 0);
    } else {
        ++caret_char_;
    }
    caret_wrapped_ = true;
}

void EditElement::caret_left() {
    if (caret_word_ == edit_words().end())
        return;
    if (caret_word_index_ == 0 && caret_char_ == 0)
        caret_char_ = -1;
    if (caret_char_ < 1) {
        if (caret_word_index_ > 0) {
            auto prev = std::prev(caret_word_);
            set_caret(prev, caret_word_index_ - 1, prev->char_count - 1);
        }
    } else {
        --caret_char_;
    }
    caret_wrapped_ = true;
}

int EditElement::source_run(int line) const {
    const TextLine& l = lines()[size_t(line)];
    return l.run_count > 0 ? l.first_run + l.run_count - 1 : l.first_run;
}

void EditElement::find_caret(int& line, int& x) const {
    line = 0;
    x = 0;
    const auto& ls = lines();
    const auto& rs = runs();
    const int n = int(ls.size());
    if (n == 0 || rs.empty())
        return;
    int found = -1;
    for (int li = 0; li < n; ++li) {
        const int ri = source_run(li);
        if (ri >= 0 && ri < int(rs.size()) && rs[size_t(ri)]->word_index >= caret_word_index_) {
            found = li;
            break;
        }
    }
    if (found < 0)
        return;
    line = found;
    const TextLine& l = ls[size_t(line)];
    int r = -1;
    for (int k = 0; k < l.run_count; ++k) {
        const TextRun& run = *rs[size_t(l.first_run + k)];
        if (run.word_index < caret_word_index_) {
            x += run.width + (run.has_spaces ? run.word->spaces_width : 0);
        } else if (run.word_index == caret_word_index_) {
            r = l.first_run + k;
            break;
        }
    }
    if (r < 0 || caret_char_ < 0) {
        if (caret_char_ < 0)
            x = 0;
        return;
    }
    // The caret word's pieces continue on the following lines.
    while (caret_char_ >= rs[size_t(r)]->offset + rs[size_t(r)]->char_count &&
           r + 1 < int(rs.size()) && rs[size_t(r + 1)]->word_index == caret_word_index_) {
        ++r;
        ++line;
        x = 0;
    }
    const TextRun& run = *rs[size_t(r)];
    if (run.caret_xy.empty())
        return;
    const int j = std::min(caret_char_ - run.offset, int(run.caret_xy.size()) - 1);
    if (j < 0)
        return;
    const int feeds = line_feeds_through(run, j);
    if (feeds > 0) {
        line += feeds;
        x = 0;
        return;
    }
    const TextLine& cl = ls[size_t(std::min(line, n - 1))];
    const bool last_of_line = r == cl.first_run + cl.run_count - 1;
    if (last_of_line && j + 1 == int(run.caret_xy.size()) && line + 1 < n && caret_wrapped_) {
        ++line;
        x = 0;
        return;
    }
    x += run.caret_xy[size_t(j)].x;
}

bool EditElement::place_among_runs(int first, int count, int x, bool must_hit) {
    const auto& rs = runs();
    if (count <= 0)
        return false;
    int left = 0;
    int chosen = -1;
    for (int k = 0; k < count; ++k) {
        const TextRun& run = *rs[size_t(first + k)];
        const int right = left + run.width + (run.has_spaces ? run.word->spaces_width : 0);
        if (right > x) {
            chosen = first + k;
            break;
        }
        if (k + 1 < count)
            left = right;
    }
    if (chosen < 0) {
        if (must_hit)
            return false;
        chosen = first + count - 1;
    }
    const TextRun& run = *rs[size_t(chosen)];
    // The text's characters and the blanks it carries, not its line feeds.
    const int chars = int(run.text.size()) + (run.has_spaces ? run.word->spaces : 0);
    int i = chars;
    int prev_edge = 0;
    for (int k = 0; k < chars && k < int(run.caret_xy.size()); ++k) {
        const int edge = run.caret_xy[size_t(k)].x;
        const int w = edge - prev_edge;
        if (double(left + prev_edge + w / 2) + 0.5 > double(x)) {
            i = k;
            break;
        }
        prev_edge = edge;
    }
    const int c = run.offset + i - 1;
    if (c < 0) {
        if (run.word_index > 0) {
            auto prev = std::prev(run.word);
            set_caret(prev, run.word_index - 1, prev->char_count - 1);
        } else {
            set_caret(run.word, 0, -1);
        }
        return true;
    }
    set_caret(run.word, run.word_index, c);
    if (x > 0)
        caret_wrapped_ = false;
    return true;
}

void EditElement::place_caret_in_line(int line, int x) {
    if (line < 0 || line >= int(lines().size()))
        return;
    const TextLine& l = lines()[size_t(line)];
    place_among_runs(l.first_run, l.run_count, x, false);
}

void EditElement::caret_up() {
    int line = 0, x = 0;
    find_caret(line, x);
    if (line == 0 || line >= int(lines().size()))
        return;
    const TextLine& up = lines()[size_t(line - 1)];
    if (up.run_count > 0) {
        place_caret_in_line(line - 1, x);
        return;
    }
    if (caret_word_index_ == 0 && caret_char_ <= 0)
        return;
    const TextRun& run = *runs()[size_t(up.first_run)];
    if (source_run(line) == up.first_run || run.word_index == caret_word_index_) {
        --caret_char_;
        return;
    }
    set_caret(run.word, run.word_index, run.word->char_count - 1);
}

void EditElement::caret_down() {
    int line = 0, x = 0;
    find_caret(line, x);
    if (line + 1 >= int(lines().size()))
        return;
    const TextLine& down = lines()[size_t(line + 1)];
    if (down.run_count > 0) {
        place_caret_in_line(line + 1, x);
        return;
    }
    const TextRun& run = *runs()[size_t(down.first_run)];
    const TextWord& w = *run.word;
    const int first_feed = int(w.text.size()) + w.spaces;
    if (source_run(line) == down.first_run && run.word_index == caret_word_index_ &&
        caret_char_ >= first_feed) {
        ++caret_char_;
        return;
    }
    set_caret(run.word, run.word_index, first_feed);
}

void EditElement::place_caret_at(int px, int py) {
    caret_phase_ = 0.0;
    if (scrolls_sideways()) {
        const int x = px - scroll_x() - this->x() - single_line_indent(left_icon_size().x);
        if (x > content_width()) {
            caret_to_end();
            return;
        }
        place_among_runs(0, int(runs().size()), x, true);
        return;
    }
    if (!style().wrap)
        return;
    const int y = int(py - this->y() + scroll_y());
    int bottom = 0;
    for (size_t li = 0; li < lines().size(); ++li) {
        bottom += lines()[li].height;
        if (bottom >= y) {
            place_caret_in_line(int(li), px - this->x());
            return;
        }
    }
}

// --- Keeping the caret in view ---------------------------------------------

int EditElement::caret_line_x() const {
    int x = 0;
    int index = 0;
    for (auto w = words().begin(); w != words().end(); ++w, ++index) {
        if (index == caret_word_index_) {
            const int len = int(w->text.size());
            if (caret_char_ < 0)
                break;
            if (caret_char_ < len)
                x += w->caret_x[size_t(caret_char_)];
            else
                x += w->width + (caret_char_ - len + 1) * w->space_width;
            break;
        }
        x += w->width + w->spaces_width;
    }
    return x;
}

void EditElement::on_single_line_laid_out(int avail) {
    if (!scrolls_sideways())
        return;
    const int cx = caret_line_x();
    if (cx <= avail)
        set_scroll_x(0);
    else if (cx > avail - scroll_x())
        set_scroll_x(avail - cx);
    else if (cx < -scroll_x())
        set_scroll_x(-cx);
}

void EditElement::keep_caret_visible() {
    if (!scrolls_sideways())
        return;
    const int avail = width() - icon_margins(0);
    const int cx = caret_line_x();
    if (cx > avail - scroll_x())
        set_scroll_x(avail - cx);
    else if (cx < -scroll_x())
        set_scroll_x(-cx);
    invalidate();
}

void EditElement::scroll_to_caret() {
    int y = 0;
    for (const TextLine& l : lines()) {
        for (int k = 0; k < l.run_count; ++k) {
            const TextRun& run = *runs()[size_t(l.first_run + k)];
            if (run.word_index != caret_word_index_ ||
                run.offset + run.char_count - 1 < caret_char_)
                continue;
            const int feeds = line_feeds_through(run, caret_char_ - run.offset);
            const int top = y + feeds * run.height;
            const int h = feeds ? run.height : l.height;
            if (top < scroll_y()) {
                set_scroll_y(top);
                invalidate();
            } else if (top + h > int(scroll_y()) + height()) {
                set_scroll_y(scroll_y() + (top + h - (int(scroll_y()) + height())));
                invalidate();
            }
            return;
        }
        y += l.height;
    }
}

// --- Typing and deleting -----------------------------------------------------

void EditElement::remeasure(TextWord& w) {
    Point blank;
    w.font.measure(blank, L" ", 0, nullptr, nullptr, nullptr);
    w.space_width = blank.x;
    w.spaces_width = w.spaces * w.space_width;
    Point size;
    w.font.measure(size, w.text, 0, nullptr, &w.descent, &w.caret_x);
    w.caret_x.resize(w.text.size());
    w.width = size.x;
    w.height = w.text.empty() ? 0 : size.y;
    if (w.height == 0)
        w.height = blank.y;
    w.char_count = int(w.text.size()) + w.spaces + w.newlines;
}

int EditElement::replace_caret_words(const std::wstring& s, bool joined,
                                     TextWords::iterator& first_new) {
    TextWords& words = edit_words();
    const auto old = caret_word_;
    const auto next = std::next(old);
    const int start = caret_word_index_;
    const auto before_new = old == words.begin() ? words.end() : std::prev(old);
    const int end = parse(s, old->font, old->color, start, old);
    const int n = end - start;
    first_new = before_new == words.end() ? words.begin() : std::next(before_new);
    if (joined && n > 0) {
        TextWord& last = *std::prev(old);
        const int was = last.width + last.spaces_width;
        last.font = next->font;
        last.color = next->color;
        remeasure(last);
        if (scrolls_sideways())
            set_content_width(content_width() + last.width + last.spaces_width - was);
    }
    if (joined)
        words.erase(next);
    words.erase(old);
    return n;
}

void EditElement::insert_text(const std::wstring& t) {
    if (t.empty())
        return;
    TextWords& words = edit_words();
    if (words.empty()) {
        set_text(t);
        text_changed();
        return;
    }
    const TextWord& cw = *caret_word_;
    std::wstring s;
    const int len = word_source_text(cw, s);
    const bool sideways = scrolls_sideways();
    if (sideways)
        set_content_width(content_width() - cw.width - cw.spaces_width);
    const int old_char = caret_char_;
    const bool in_feeds = old_char >= len + cw.spaces;
    s.insert(size_t(old_char + 1), t);

    const auto next = std::next(caret_word_);
    bool joined = false;
    const bool ends_blank = is_space(t.back());
    if (old_char == cw.char_count - 1 && next != words.end()) {
        const bool next_begins_blank = (next->text.empty() && next->spaces > 0) ||
                                       (!next->text.empty() && is_space(next->text[0]));
        if (!ends_blank || next_begins_blank || in_feeds) {
            joined = true;
            word_source_text(*next, s);
            if (sideways)
                set_content_width(content_width() - next->width - next->spaces_width);
        }
    }
    const int start = caret_word_index_;
    TextWords::iterator first_new;
    const int n = replace_caret_words(s, joined, first_new);
    // The parse left the caret on the last new word.
    if (joined) {
        caret_char_ = 0;
        if (in_feeds && t == L"\n" && caret_word_index_ > 0) {
            auto prev = std::prev(caret_word_);
            set_caret(prev, caret_word_index_ - 1, prev->char_count - 1);
        }
    } else if (n == 1) {
        caret_char_ = old_char + int(t.size());
    } else if (n > 1) {
        if (ends_blank && !in_feeds) {
            auto prev = std::prev(caret_word_);
            set_caret(prev, start + n - 2, prev->char_count - 1);
        } else {
            caret_char_ = int(t.size()) - 1;
        }
    }
    text_changed();
}

void EditElement::delete_before_caret() {
    TextWords& words = edit_words();
    if (words.empty() || caret_char_ == -1 || caret_word_ == words.end())
        return;
    const TextWord& cw = *caret_word_;
    std::wstring s;
    word_source_text(cw, s);
    const bool sideways = scrolls_sideways();
    if (sideways)
        set_content_width(content_width() - cw.width - cw.spaces_width);
    const int old_char = caret_char_;
    s.erase(size_t(old_char), 1);

    const auto next = std::next(caret_word_);
    const bool joined = old_char == cw.char_count - 1 && next != words.end();
    if (joined) {
        word_source_text(*next, s);
        if (sideways)
            set_content_width(content_width() - next->width - next->spaces_width);
    }
    const int start = caret_word_index_;
    const auto prev = caret_word_ == words.begin() ? words.end() : std::prev(caret_word_);
    TextWords::iterator first_new;
    const int n = replace_caret_words(s, joined, first_new);
    if (n >= 1) {
        caret_char_ = old_char - 1;
        if (n == 2) {
            // A deleted blank left two words apart: the caret ends the first.
            set_caret(first_new, start, old_char - 1);
            caret_wrapped_ = true;
        }
        if (old_char == 0) {
            if (prev != words.end()) {
                set_caret(prev, start - 1, prev->char_count - 1);
                caret_wrapped_ = true;
            } else {
                // The first character of the text went: there is no word
                // before to step to, the caret stands before the text.
                set_caret(first_new, 0, -1);
                caret_wrapped_ = false;
            }
        }
    } else if (prev != words.end()) {
        set_caret(prev, start - 1, prev->char_count - 1);
        caret_wrapped_ = true;
    } else {
        set_caret(words.begin(), 0, -1);
        caret_wrapped_ = false;
    }
    text_changed();
}

void EditElement::rebuild_text() {
    std::wstring t;
    for (const TextWord& w : words()) word_source_text(w, t);
    set_source_text(t);
}

void EditElement::text_changed() {
    rebuild_text();
    clear_layout();
    invalidate_layout();
    invalidate();
    notify();
}
