#include "platform/fonts/text_layout.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace platform {
namespace {

const std::wstring kEllipsis = L"...";

bool is_line_end(wchar_t c) {
    return c == L'\r' || c == L'\n';
}

bool is_break_space(wchar_t c) {
    return c == L' ' || c == L'\t';
}

int clamp_int(long long v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// ends[i] is the width of the first i characters.
std::vector<long long> running_widths(Font& font, const std::wstring& s) {
    std::vector<int> advances(s.size());
    if (!s.empty())
        font.advances(s.data(), s.size(), advances.data());
    std::vector<long long> ends(s.size() + 1, 0);
    for (size_t i = 0; i < s.size(); ++i) ends[i + 1] = ends[i] + std::max(advances[i], 0);
    return ends;
}

int width_of(Font& font, const std::wstring& s) {
    return clamp_int(running_widths(font, s).back());
}

// The text's lines as its CR, LF and CR LF make them.
std::vector<std::wstring> paragraphs(const std::wstring& text) {
    std::vector<std::wstring> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (!is_line_end(text[i])) {
            out.back() += text[i];
            continue;
        }
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
        out.emplace_back();
    }
    return out;
}

// Breaks one paragraph between words into lines no wider than width; a word
// wider than that stands alone on its line. The blanks at a break belong to
// neither line.
void break_words(Font& font, const std::wstring& para, int width, std::vector<std::wstring>& out) {
    const std::vector<long long> ends = running_widths(font, para);
    const size_t n = para.size();
    size_t begin = 0;    // of the current line
    size_t fit_end = 0;  // end of its last word that fits
    bool has_word = false;
    size_t pos = 0;
    while (pos < n) {
        size_t word = pos;
        while (word < n && is_break_space(para[word])) ++word;
        size_t word_end = word;
        while (word_end < n && !is_break_space(para[word_end])) ++word_end;
        if (has_word && word_end > word && ends[word_end] - ends[begin] > width) {
            out.push_back(para.substr(begin, fit_end - begin));
            begin = fit_end = pos = word;
            has_word = false;
            continue;
        }
        has_word = has_word || word_end > word;
        fit_end = pos = word_end;
    }
    out.push_back(para.substr(begin, fit_end - begin));
}

// The line itself when it fits; else its longest beginning that fits with
// "..." behind it.
std::wstring with_ellipsis(Font& font, const std::wstring& line, int width) {
    const std::vector<long long> ends = running_widths(font, line);
    if (ends.back() <= width)
        return line;
    const long long room = static_cast<long long>(width) - width_of(font, kEllipsis);
    size_t keep = 0;
    while (keep < line.size() && ends[keep + 1] <= room) ++keep;
    return line.substr(0, keep) + kEllipsis;
}

int aligned(int room, int used, int where) {
    // 0 start, 1 centre, 2 end.
    const long long free = static_cast<long long>(room) - used;
    return clamp_int(where == 0 ? 0 : where == 1 ? free / 2 : free);
}

}  // namespace

void draw_text(Font& font, const Pixels565& target, int box_x, int box_y, int box_width,
               int box_height, const std::wstring& text, const TextFormat& format,
               TextColour colour) {
    if (!target.pixels || box_width < 1 || box_height < 1 || text.empty())
        return;
    // Drawing is cut to the box where it lies on the target.
    const long long left = std::max(0LL, static_cast<long long>(box_x));
    const long long top = std::max(0LL, static_cast<long long>(box_y));
    const long long right =
        std::min<long long>(target.width, static_cast<long long>(box_x) + box_width);
    const long long bottom =
        std::min<long long>(target.height, static_cast<long long>(box_y) + box_height);
    if (right <= left || bottom <= top)
        return;
    Pixels565 inside;
    inside.pixels = target.row(static_cast<int>(top)) + left;
    inside.pitch = target.pitch;
    inside.width = static_cast<int>(right - left);
    inside.height = static_cast<int>(bottom - top);
    // Box coordinates of the first pixel inside.
    const long long dx = left - box_x, dy = top - box_y;

    std::vector<std::wstring> lines;
    if (format.word_break) {
        for (const std::wstring& para : paragraphs(text)) break_words(font, para, box_width, lines);
    } else {
        lines.push_back(text);
    }
    const FontMetrics m = font.metrics();
    long long y = 0;
    if (!format.word_break)
        y = aligned(box_height, m.height, static_cast<int>(format.valign));
    for (std::wstring& line : lines) {
        if (y >= box_height)
            break;
        if (format.ellipsis)
            line = with_ellipsis(font, line, box_width);
        const long long x =
            aligned(box_width, width_of(font, line), static_cast<int>(format.align));
        font.draw_line(inside, clamp_int(x - dx), clamp_int(y + m.height - m.descent - dy),
                       line.data(), line.size(), colour);
        y += m.height;
    }
}

TextSize text_size(Font& font, const std::wstring& text) {
    TextSize size;
    const int height = font.metrics().height;
    for (const std::wstring& line : paragraphs(text)) {
        size.width = std::max(size.width, width_of(font, line));
        size.height = clamp_int(static_cast<long long>(size.height) + height);
    }
    return size;
}

}  // namespace platform
