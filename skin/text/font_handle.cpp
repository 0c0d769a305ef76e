#include "skin/text/font_handle.h"

#include <algorithm>
#include <climits>

#include "core/log/log.h"
#include "core/text/text.h"
#include "core/time/stop_watch.h"
#include "platform/device/device_config.h"
#include "platform/fonts/text_layout.h"
#include "skin/render/pixel_op.h"
#include "skin/render/rect_ops.h"
#include "skin/render/surface.h"

namespace {

// The longest face name the platform takes.
constexpr size_t kFaceChars = 31;
// Room the working storage starts with.
constexpr size_t kReserve = 100;
// Metrics of a font the platform could not make.
constexpr int kFallbackHeight = 20;

// The one scratch surface of text drawing: the background is copied in, the
// text drawn over it, and the result copied back marking what changed. It only
// grows, and lives until the process ends.
std::unique_ptr<Surface>& scratch_surface() {
    static std::unique_ptr<Surface> scratch;
    return scratch;
}

Surface* scratch_of(int w, int h) {
    std::unique_ptr<Surface>& scratch = scratch_surface();
    if (!scratch || scratch->width() < w || scratch->height() < h) {
        const int new_w = scratch ? std::max(w, scratch->width()) : w;
        const int new_h = scratch ? std::max(h, scratch->height()) : h;
        scratch.reset();
        scratch = Surface::create(new_w, new_h);
    }
    return scratch.get();
}

platform::TextAlign horizontal(int index) {
    switch (index) {
        case HALIGN_CENTER:
            return platform::TextAlign::centre;
        case HALIGN_RIGHT:
            return platform::TextAlign::right;
        default:  // left, justify and anything unknown
            return platform::TextAlign::left;
    }
}

platform::TextVAlign vertical(int index) {
    switch (index) {
        case VALIGN_CENTER:
            return platform::TextVAlign::centre;
        case VALIGN_BOTTOM:
            return platform::TextVAlign::bottom;
        default:
            return platform::TextVAlign::top;
    }
}

long long clamp_add(long long a, long long b) {
    return std::clamp(a + b, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX));
}

}  // namespace

FontRep::FontRep(const FontDesc& desc) : desc_(desc) {
    if (desc.size == 0)
        return;
    StopWatch watch;
    const int pixel_height = desc.pixel_height();
    os::log() << "dpiy=" << platform::device_config()->dpi << " log_font.lfHeight=" << pixel_height
              << "\n";
    platform::FontRequest request;
    request.face = desc.face.substr(0, kFaceChars);
    // A positive height (from a negative size) asks for the same characters.
    request.em_pixels = pixel_height == INT_MIN ? INT_MAX : std::abs(pixel_height);
    request.bold = desc.bold != 0;
    request.italic = desc.italic != 0;
    request.underline = desc.underline != 0;
    font_ = platform::font_backend().create_font(request);
    if (!font_)
        os::log() << "ERROR: FontRep::FontRep() Failed to create font\n";
    os::log() << "Creating font: {" << desc.face << "} elapsed=" << watch.elapsed() << "\n";
    if (font_) {
        const platform::FontMetrics m = font_->metrics();
        height_ = m.height;
        descent_ = m.descent;
    } else {
        height_ = kFallbackHeight;
        descent_ = 0;
    }
    pending_text_.reserve(kReserve);
    char_widths_.reserve(kReserve);
    pending_at_.reserve(kReserve);
    pending_widths_.reserve(kReserve);
}

FontRep::~FontRep() = default;

void FontRep::refresh() {
    widths_.clear();
}

FontHandle::FontHandle() {
    static const FontHandle empty(FontDesc(L"Empty", 0, 1));
    rep_ = empty.rep_;
}

FontHandle::FontHandle(const FontDesc& desc) : rep_(new FontRep(desc)) {}

Point& FontHandle::measure(Point& out, const std::wstring& text, int max_width, int* fit,
                           int* descent, std::vector<int>* positions) const {
    FontRep& r = *rep_;
    const size_t n = text.size();
    if (positions && n > 0 && positions->size() < n)
        positions->resize(n);

    r.char_widths_.assign(n, 0);
    r.pending_text_.clear();
    r.pending_at_.clear();
    for (size_t i = 0; i < n; ++i) {
        auto found = r.widths_.find(text[i]);
        if (found != r.widths_.end()) {
            r.char_widths_[i] = found->second;
        } else {
            r.pending_at_.push_back(i);
            r.pending_text_ += text[i];
        }
    }
    if (!r.pending_at_.empty()) {
        r.pending_widths_.assign(r.pending_at_.size(), 0);
        if (r.font_)
            r.font_->advances(r.pending_text_.data(), r.pending_text_.size(),
                              r.pending_widths_.data());
        for (size_t j = 0; j < r.pending_at_.size(); ++j) {
            const size_t i = r.pending_at_[j];
            r.char_widths_[i] = r.pending_widths_[j];
            r.widths_[text[i]] = r.pending_widths_[j];
        }
    }

    long long total = 0;
    int first_over = static_cast<int>(std::min<size_t>(n, INT_MAX));
    bool over = false;
    for (size_t i = 0; i < n; ++i) {
        total = clamp_add(total, r.char_widths_[i]);
        if (positions)
            (*positions)[i] = static_cast<int>(total);
        if (!over && max_width >= 1 && total > max_width) {
            over = true;
            first_over = static_cast<int>(std::min<size_t>(i, INT_MAX));
        }
    }
    if (fit)
        *fit = first_over;
    if (descent)
        *descent = r.descent_;
    out = n == 0 ? Point{0, 0} : Point{static_cast<int>(total), r.height_};
    return out;
}

Point& FontHandle::text_extent(Point& out, const std::wstring& text) const {
    FontRep& r = *rep_;
    if (!r.font_) {
        out = Point{0, r.height_};
        return out;
    }
    const platform::TextSize size = platform::text_size(*r.font_, text);
    out = Point{text.empty() ? 0 : size.width, size.height};
    return out;
}

void FontHandle::draw_text(Region& target, const Color& colour, const std::wstring& text,
                           const Point& pos, const Point& box, int halign, int valign, bool wrap,
                           const Point& clip_pos, const Point& clip_size) const {
    FontRep& r = *rep_;
    Surface* surface = target.surface();
    if (text.empty() || !surface || !r.font_ || box.x < 1 || box.y < 1)
        return;
    // The part of the box on the target: from d, w x h.
    const Point d = max_point(pos, Point{0, 0});
    const long long w =
        std::min(clamp_add(pos.x, box.x), static_cast<long long>(surface->width())) - d.x;
    const long long h =
        std::min(clamp_add(pos.y, box.y), static_cast<long long>(surface->height())) - d.y;
    // What may change: that part, within the clip asked for and the target's
    // own clip (a clip element or a half-scrolled row around the text).
    const Point asked_min = clip_pos == Point{-1, -1} ? d : clip_pos;
    const Point asked_size = clip_size == Point{-1, -1} ? Point{int(w), int(h)} : clip_size;
    const long long x0 = std::max({static_cast<long long>(d.x), static_cast<long long>(asked_min.x),
                                   static_cast<long long>(target.clip_min().x)});
    const long long y0 = std::max({static_cast<long long>(d.y), static_cast<long long>(asked_min.y),
                                   static_cast<long long>(target.clip_min().y)});
    const long long x1 = std::min({d.x + w, clamp_add(asked_min.x, asked_size.x),
                                   static_cast<long long>(target.clip_max().x)});
    const long long y1 = std::min({d.y + h, clamp_add(asked_min.y, asked_size.y),
                                   static_cast<long long>(target.clip_max().y)});
    if (x1 <= x0 || y1 <= y0)
        return;
    const int vx = static_cast<int>(x0), vy = static_cast<int>(y0);
    const int vw = static_cast<int>(x1 - x0), vh = static_cast<int>(y1 - y0);

    Surface* scratch = scratch_of(vw, vh);
    if (!scratch)
        return;
    PixelOpCopy copy;
    copy_rect(scratch, 0, 0, vw, vh, surface, vx, vy, 0, 0, vw, vh, copy);

    platform::Pixels565 pixels{scratch->pixels(), scratch->pitch(), vw, vh};
    platform::TextFormat format;
    format.align = horizontal(halign);
    format.valign = vertical(valign);
    format.word_break = wrap;
    format.ellipsis = true;
    platform::draw_text(*r.font_, pixels, pos.x - vx, pos.y - vy, box.x, box.y, text, format,
                        platform::TextColour{colour.r, colour.g, colour.b});

    PixelOpMarkChanged mark;
    copy_rect(surface, vx, vy, vw, vh, scratch, 0, 0, vx, vy, vx + vw, vy + vh, mark);
}
