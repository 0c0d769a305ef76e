// The line layouts of TextElement: wrapped, one line aligned right with an
// ellipsis at its start, one line left, centred or justified; the flow around
// the icons and the size reported to the parent's layout.
#include <algorithm>

#include "skin/text_element/text_element.h"

namespace {

const wchar_t kEllipsis[] = L"\u2026";

}  // namespace

Point TextElement::left_icon_size() {
    if (!left_icon_)
        return {0, 0};
    return {left_icon_->width(), left_icon_->measured_y().size};
}

Point TextElement::right_icon_size() {
    if (!right_icon_)
        return {0, 0};
    return {right_icon_->width(), right_icon_->measured_y().size};
}

int TextElement::icon_margins(int y) {
    const Point l = left_icon_size();
    const Point r = right_icon_size();
    return (y < l.y ? l.x : 0) + (y < r.y ? r.x : 0);
}

void TextElement::clear_layout() {
    lines_.clear();
    runs_.clear();
}

TextRun* TextElement::add_run(TextWords::iterator w, int index, int offset,
                              const std::wstring& text, bool has_spaces) {
    auto run = std::make_unique<TextRun>();
    run->word_index = index;
    run->word = w;
    run->offset = offset;
    run->has_spaces = has_spaces;
    run->text = text;
    std::vector<int> edges;
    if (offset == 0 && text.size() == w->text.size()) {
        edges = w->caret_x;
        run->width = w->width;
        run->height = w->height;
    } else {
        Point size;
        w->font.measure(size, text, 0, nullptr, nullptr, &edges);
        edges.resize(text.size());
        run->width = size.x;
        run->height = text.empty() && has_spaces ? w->height : size.y;
    }
    for (int x : edges) run->caret_xy.push_back({x, 0});
    run->char_count = int(text.size());
    if (has_spaces) {
        int x = edges.empty() ? 0 : edges.back();
        for (int k = 0; k < w->spaces; ++k) {
            x += w->space_width;
            run->caret_xy.push_back({x, 0});
        }
        for (int k = 1; k <= w->newlines; ++k) run->caret_xy.push_back({0, k * run->height});
        run->char_count += w->spaces + w->newlines;
    }
    runs_.push_back(std::move(run));
    return runs_.back().get();
}

int TextElement::relayout() {
    clear_layout();
    if (words_.empty())
        return 0;
    const int w = width();
    if (w == 0)
        return 0;
    int y0 = 0;
    const Point l = left_icon_size();
    const Point r = right_icon_size();
    if (w - l.x - r.x < 1) {
        // No room beside the icons: the text starts below the first icon
        // beside which some room is left, or below both. An icon as wide as
        // the element alone has room below it, so a lone one counts too.
        y0 = std::max(l.y, r.y);
        for (int h : {std::min(l.y, r.y), std::max(l.y, r.y)})
            if (h > 0 && w - icon_margins(h) >= 1) {
                y0 = h;
                break;
            }
        lines_.push_back({0, 0, 0, y0, 0});
    }
    if (style_.wrap)
        return layout_wrapped(y0);
    if (style_.halign == HALIGN_RIGHT)
        return layout_right_line(y0);
    return layout_single_line(y0);
}

int TextElement::layout_single_line(int y0) {
    const int avail = width() - icon_margins(y0);
    int sum = 0, height = 0, descent = 0, index = 0;
    const int first = int(runs_.size());
    for (auto w = words_.begin(); w != words_.end(); ++w, ++index) {
        add_run(w, index, 0, w->text, true);
        height = std::max(height, w->height);
        descent = std::max(descent, w->descent);
        sum += w->width + w->spaces_width;
        // The word that reaches the edge is kept; an edit keeps every word
        // and scrolls instead.
        if (!is_edit_ && sum >= avail)
            break;
    }
    // A justified edit is drawn line by line like a plain text, so it needs
    // its line as well.
    if (!is_edit_ || style_.halign == HALIGN_JUSTIFY)
        lines_.push_back({first, int(runs_.size()) - first, std::min(sum, avail), height, descent});
    if (is_edit_)
        on_single_line_laid_out(avail);
    return height;
}

int TextElement::layout_right_line(int y0) {
    const int avail = width() - icon_margins(y0);
    const int first = int(runs_.size());
    int fit = 0;
    int ci = 0;
    // c: the first word of the longest tail that fits, its index ci.
    auto c = fitting_tail(avail, fit, ci);
    int height = 0, descent = 0;
    if (c == words_.begin()) {
        add_whole_words(words_.begin(), 0, height, descent);
        lines_.push_back({first, int(runs_.size()) - first, fit, height, descent});
        return height;
    }
    // From here c is the word whose start the ellipsis stands for.
    c = std::prev(c);
    --ci;
    Point ellipsis;
    c->font.measure(ellipsis, kEllipsis, 0, nullptr, nullptr, nullptr);
    int room = avail - fit;
    if (std::next(c) != words_.end() && room < ellipsis.x) {
        ++c;
        ++ci;
        room += c->width + c->spaces_width;
    }
    if (ellipsis.x > room)
        return 0;

    add_ellipsis_run(c, ci, ellipsis);
    height = std::max(height, ellipsis.y);
    descent = std::max(descent, c->font.descent());
    room -= ellipsis.x;

    bool tail_kept = false;
    if (room >= c->width + c->spaces_width) {
        add_whole_words(c, ci, height, descent);
    } else {
        tail_kept = add_word_tail(c, ci, room, height, descent);
        add_whole_words(std::next(c), ci + 1, height, descent);
    }

    int line_width = avail;
    if (!tail_kept && room > c->spaces_width)
        line_width = runs_width(first);
    lines_.push_back({first, int(runs_.size()) - first, line_width, height, descent});
    return height;
}

TextWords::iterator TextElement::fitting_tail(int avail, int& fit, int& index) {
    fit = 0;
    index = int(words_.size());
    auto c = words_.end();
    while (c != words_.begin()) {
        auto prev = std::prev(c);
        if (fit + prev->width + prev->spaces_width > avail)
            break;
        fit += prev->width + prev->spaces_width;
        c = prev;
        --index;
    }
    return c;
}

void TextElement::add_whole_words(TextWords::iterator from, int index, int& height, int& descent) {
    for (auto w = from; w != words_.end(); ++w, ++index) {
        add_run(w, index, 0, w->text, true);
        height = std::max(height, w->height);
        descent = std::max(descent, w->descent);
    }
}

void TextElement::add_ellipsis_run(TextWords::iterator w, int index, const Point& ellipsis) {
    auto run = std::make_unique<TextRun>();
    run->word_index = index;
    run->word = w;
    run->offset = -1;
    run->text = kEllipsis;
    run->width = ellipsis.x;
    run->height = ellipsis.y;
    run->char_count = 1;
    run->caret_xy.push_back({ellipsis.x, 0});
    runs_.push_back(std::move(run));
}

bool TextElement::add_word_tail(TextWords::iterator c, int index, int room, int& height,
                                int& descent) {
    if (room <= c->spaces_width) {
        if (c->spaces && room > 0)
            add_run(c, index, int(c->text.size()), std::wstring(), true);
        return false;
    }
    const int r = room - c->spaces_width;
    const int len = int(c->text.size());
    // Dropped: the leading characters up to the first whose right edge
    // reaches width - r, so that the tail is at most r wide.
    int k = 0;
    while (k < len && c->caret_x[size_t(k)] < c->width - r) ++k;
    const int keep = len - k - 1;
    if (keep > 0) {
        add_run(c, index, len - keep, c->text.substr(size_t(len - keep)), true);
        height = std::max(height, runs_.back()->height);
        descent = std::max(descent, c->descent);
        return true;
    }
    if (c->spaces)
        add_run(c, index, len, std::wstring(), true);
    return false;
}

int TextElement::runs_width(int first) const {
    int width = 0;
    for (size_t i = size_t(first); i < runs_.size(); ++i) {
        const TextRun& run = *runs_[i];
        width += run.width + (run.has_spaces ? run.word->spaces_width : 0);
    }
    return width;
}

// Where the wrapped layout stands: the top of the line being filled, the x
// after its runs, its height and descent so far, and its first run.
struct TextElement::WrapCursor {
    int y = 0;
    int x = 0;
    int h = 0;
    int d = 0;
    int first = 0;
};

int TextElement::layout_wrapped(int y0) {
    const int w_total = width();
    WrapCursor at;
    at.y = y0;
    at.first = int(runs_.size());
    int index = 0;
    for (auto w = words_.begin(); w != words_.end(); ++w, ++index) {
        const int nh = std::max(at.h, w->height);
        const int avail = w_total - icon_margins(at.y);
        if (at.x + w->width <= avail) {
            add_run(w, index, 0, w->text, true);
            at.x += w->width + w->spaces_width;
            at.h = nh;
            at.d = std::max(at.d, w->descent);
        } else if (w->width > w_total - icon_margins(at.y + nh)) {
            if (!split_long_word(at, w, index, avail - at.x))
                continue;
        } else {
            end_line(at, std::min(avail, at.x), at.h ? at.h : nh);
            add_run(w, index, 0, w->text, true);
            at.x = w->width + w->spaces_width;
            at.h = w->height;
            at.d = w->descent;
            at.first = int(runs_.size()) - 1;
        }
        if (runs_.back()->has_spaces && w->newlines)
            end_line_feeds(at, w->newlines);
    }
    // Runs since the last line ends form the last line, even when they take
    // no width (characters without advance after a line feed).
    if (at.first < int(runs_.size()))
        end_line(at, at.x, at.h);
    if (!runs_.empty() && runs_.back()->word->newlines) {
        const TextRun& last = *runs_.back();
        lines_.push_back({int(runs_.size()) - 1, 0, 0, last.height, at.d});
        at.y += last.height;
    }
    return at.y;
}

void TextElement::end_line(WrapCursor& at, int line_width, int line_height) {
    lines_.push_back({at.first, int(runs_.size()) - at.first, line_width, line_height, at.d});
    at.y += line_height;
}

bool TextElement::split_long_word(WrapCursor& at, TextWords::iterator w, int index, int room) {
    const int w_total = width();
    const int len = int(w->text.size());
    int start = 0;
    for (bool first_piece = true;; first_piece = false) {
        const int base = start ? w->caret_x[size_t(start - 1)] : 0;
        int n = 0;
        if (room > 0)
            while (start + n < len && w->caret_x[size_t(start + n)] - base <= room) ++n;
        // Not even one character fits on an empty line.
        if (n == 0 && !first_piece)
            return false;
        const std::wstring piece = w->text.substr(size_t(start), size_t(n));
        if (start + n == len) {
            TextRun* r = add_run(w, index, start, piece, true);
            at.x = r->width + w->spaces_width;
            at.h = w->height;
            at.d = w->descent;
            return true;
        }
        add_run(w, index, start, piece, false);
        at.h = std::max(at.h, w->height);
        at.d = std::max(at.d, w->descent);
        end_line(at, w_total - icon_margins(at.y), at.h);
        at.x = at.h = at.d = 0;
        at.first = int(runs_.size());
        start += n;
        room = w_total - icon_margins(at.y);
    }
}

void TextElement::end_line_feeds(WrapCursor& at, int newlines) {
    end_line(at, std::min(width() - icon_margins(at.y), at.x), at.h);
    for (int k = 1; k < newlines; ++k) {
        lines_.push_back({int(runs_.size()) - 1, 0, 0, at.h, at.d});
        at.y += at.h;
    }
    at.x = at.h = at.d = 0;
    at.first = int(runs_.size());
}

void TextElement::measure_x(Measure& out) {
    Element::measure_x(out);
    if (style_.grow)
        out.size = std::max(out.size, content_width_);
    if (style_.grow_min)
        out.min = std::max(out.min, content_width_);
}

void TextElement::measure_y(Measure& out) {
    Element::measure_y(out);
    if (!style_.grow)
        return;
    out.size = std::max(out.size, content_height_);
    const int v = !style_.wrap || style_.grow_min ? content_height_ : std::min(content_height_, 20);
    out.min = std::max(out.min, v);
}

void TextElement::arrange_x() {
    int l = left_icon_ ? left_icon_->measured_x().size : 0;
    int r = right_icon_ ? right_icon_->measured_x().size : 0;
    const int w = width();
    if (l + r > w && w >= 1) {
        l = int(double(w) / double(l + r) * double(l) + 0.5);
        r = w - l;
    }
    if (left_icon_)
        left_icon_->set_x(0, l);
    if (right_icon_)
        right_icon_->set_x(0, r);
    content_height_ = relayout();
}

void TextElement::arrange_y() {
    if (left_icon_)
        left_icon_->set_y(0, left_icon_->measured_y().size);
    if (right_icon_)
        right_icon_->set_y(0, right_icon_->measured_y().size);
}
