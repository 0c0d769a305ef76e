// Drawing of TextElement: the visible lines for the scroll position, their
// alignment and shared baselines, the icons, and an edit's caret.
#include <algorithm>

#include "skin/elements/color_element.h"
#include "skin/render/region.h"
#include "skin/render/span_filter.h"
#include "skin/text_element/text_element.h"

namespace {

int caret_width(const TextWord& w) {
    return int(w.space_width * 0.25 + 0.5);
}

int rounded(double v) {
    return int(v + 0.5);
}

}  // namespace

void TextElement::fill_caret(RenderSurface& target, const Point& pos, const Point& size) const {
    FillFilter fill(rgb565(caret_color_));
    target.apply_filter(pos, size, fill);
}

void TextElement::draw(RenderSurface& target, const Point& origin) {
    const int h = height();
    if (is_edit_ && words_.empty()) {
        if (caret_phase_ < 0.5) {
            int dy = 0;
            if (style_.valign == VALIGN_BOTTOM)
                dy = h - caret_size_.y;
            else if (style_.valign == VALIGN_CENTER)
                dy = (h - caret_size_.y + 1) / 2;
            fill_caret(target, {origin.x, origin.y + dy}, caret_size_);
        }
        return;
    }
    ClipScope clip(target, origin, size());
    Point left;
    if (left_icon_ || right_icon_) {
        left = left_icon_size();
        draw_icons(target, origin);
    }
    if (is_edit_ && !style_.wrap &&
        (style_.halign == HALIGN_LEFT || style_.halign == HALIGN_CENTER))
        draw_single_line(target, origin, left.x);
    else
        draw_lines(target, origin, left.y, left.x);
}

void TextElement::draw_icons(RenderSurface& target, const Point& origin) {
    const int s = rounded(scroll_y_);
    const Point l = left_icon_size();
    const Point r = right_icon_size();
    if (left_icon_ && scroll_y_ < l.y)
        left_icon_->draw(target, {origin.x, origin.y - s});
    if (right_icon_ && scroll_y_ < r.y)
        right_icon_->draw(target, {origin.x + width() - r.x, origin.y - s});
}

void TextElement::draw_single_line(RenderSurface& target, const Point& origin, int left_width) {
    const int w = width();
    const int h = height();
    int x = origin.x + scroll_x_ + single_line_indent(left_width);
    int y = origin.y;
    const int ch = caret_word_ != words_.end() ? caret_word_->height : 0;
    const int free = ch < h ? h - ch : 0;
    if (style_.valign == VALIGN_BOTTOM)
        y += free;
    else if (style_.valign == VALIGN_CENTER)
        y += (free + 1) / 2;
    const int right = origin.x + w;
    for (const auto& run : runs_) {
        if (run->char_count == 0)
            continue;
        const TextWord& word = *run->word;
        const Point box{std::max(run->width, right - x), run->height};
        word.font.draw_text(target, word.color, run->text, {x, y}, box, HALIGN_LEFT, VALIGN_BOTTOM,
                            false, origin, size());
        if (run->word == caret_word_ && caret_phase_ < 0.5) {
            Point caret{x, y};
            if (caret_char_ >= 0 && size_t(caret_char_) < run->caret_xy.size()) {
                caret.x += run->caret_xy[size_t(caret_char_)].x;
                caret.y += run->caret_xy[size_t(caret_char_)].y;
            }
            const int cw = caret_width(word);
            if (caret.x == origin.x + w)
                caret.x -= cw;
            fill_caret(target, caret, {cw, run->height});
        }
        x += run->caret_xy.back().x;
        if (x > right)
            break;
    }
}

int TextElement::single_line_indent(int left_width) {
    if (style_.halign != HALIGN_CENTER)
        return left_width;
    // Centred as a whole in the room beside the icons while it fits; each run
    // is then drawn from its own left edge, where the caret table places it.
    int total = 0;
    for (const auto& run : runs_)
        if (!run->caret_xy.empty())
            total += run->caret_xy.back().x;
    const int room = width() - icon_margins(0);
    return left_width + (total < room ? (room - total) / 2 : 0);
}

void TextElement::find_visible_lines(int& first, int& used, int& offset, int& count) const {
    const double s = scroll_y_;
    const int n = int(lines_.size());
    while (first < n) {
        if (lines_[size_t(first)].height + used > s) {
            offset = rounded(s) - used;
            break;
        }
        used += lines_[size_t(first)].height;
        ++first;
    }
    used = -offset;
    count = 1;
    for (int i = first; i < n && used + lines_[size_t(i)].height <= height(); ++i) {
        ++count;
        used += lines_[size_t(i)].height;
    }
}

void TextElement::draw_lines(RenderSurface& target, const Point& origin, int left_height,
                             int left_width) {
    const int w = width();
    const int h = height();
    const int n = int(lines_.size());
    int first = 0, used = 0, offset = 0, count = 0;
    find_visible_lines(first, used, offset, count);
    const int shown = std::min(count, n - first);
    int ly = -offset;
    if (used < h && first + count > n) {
        const int free = h - used;
        if (style_.valign == VALIGN_BOTTOM)
            ly += free;
        else if (style_.valign == VALIGN_CENTER)
            ly += (free + 1) / 2;
    }
    const int s = rounded(scroll_y_);
    for (int li = first; li < first + shown; ++li) {
        const TextLine& line = lines_[size_t(li)];
        const int m = icon_margins(ly + s);
        int xoff = 0;
        int extra = 0;
        switch (style_.halign) {
            case HALIGN_CENTER:
                xoff = (w - m - line.width) / 2;
                break;
            case HALIGN_RIGHT:
                xoff = w - m - line.width;
                break;
            case HALIGN_JUSTIFY:
                extra = line.run_count < 2 ? 0 : w - line.width - m;
                break;
            default:
                break;
        }
        int shift = 0;
        if (ly + scroll_y_ < left_height) {
            xoff += left_width;
            shift = left_width;
        }
        const int line_x = origin.x + xoff;
        for (int k = 0; k < line.run_count; ++k) {
            const TextRun& run = *runs_[size_t(line.first_run + k)];
            const TextWord& word = *run.word;
            const int top = origin.y + ly + (word.descent - line.descent);
            const int x = origin.x + xoff;
            const Point box{std::min(run.width, w + shift - m - xoff), line.height};
            word.font.draw_text(target, word.color, run.text, {x, top}, box, style_.halign,
                                VALIGN_BOTTOM, false, origin, size());
            if (is_edit_ && caret_phase_ < 0.5 && run.word_index == caret_word_index_ &&
                run.char_count > 0 && run.offset >= 0) {
                const bool first_of_text = run.word_index == 0 && line.first_run + k == 0;
                bool drawn = false;
                Point caret;
                if (first_of_text && caret_char_ == -1) {
                    caret = {x, top + line.height - run.height};
                    drawn = true;
                } else if (run.offset <= caret_char_ && caret_char_ < run.offset + run.char_count &&
                           size_t(caret_char_ - run.offset) < run.caret_xy.size()) {
                    const size_t j = size_t(caret_char_ - run.offset);
                    TextRun::CaretXY p = run.caret_xy[j];
                    if (k == line.run_count - 1 && j + 1 == run.caret_xy.size() && li + 1 < n &&
                        caret_wrapped_ && p.y == 0)
                        p = {0, line.height};
                    caret = p.y == 0 ? Point{x + p.x, top} : Point{line_x, top + p.y};
                    caret.y += line.height - run.height;
                    drawn = true;
                }
                if (drawn)
                    fill_caret(target, caret, {caret_width(word), run.height});
            }
            xoff += run.width + (run.has_spaces ? word.spaces_width : 0);
            if (extra != 0)
                xoff += (k + 1) * extra / (line.run_count - 1) - k * extra / (line.run_count - 1);
        }
        ly += line.height;
    }
}
