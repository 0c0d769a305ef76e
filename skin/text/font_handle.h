#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/shared_ptr.h"
#include "platform/fonts/font.h"
#include "skin/render/geometry.h"
#include "skin/render/region.h"
#include "skin/text/font_desc.h"
#include "skin/text/refreshable.h"

// The alignment indices of the text elements' "halign" and "valign" keys.
enum TextHAlign : int { HALIGN_LEFT = 0, HALIGN_CENTER = 1, HALIGN_RIGHT = 2, HALIGN_JUSTIFY = 3 };
enum TextVAlign : int { VALIGN_TOP = 0, VALIGN_CENTER = 1, VALIGN_BOTTOM = 2 };

// One font of the platform with its cache of character widths, shared through
// FontHandle: the skin store holds one handle per skin font, elements copy
// handles, and the font lives as long as its last handle. A description of
// size 0 makes no platform font (the "Empty" font). A font the platform cannot
// make is logged and kept without one: it measures 0 wide, 20 high, and draws
// nothing. GUI thread only.
class FontRep : public Refreshable {
  public:
    explicit FontRep(const FontDesc& desc);
    ~FontRep() override;

    // Forgets the cached widths (the display changed).
    void refresh() override;

    const FontDesc& desc() const { return desc_; }
    int height() const { return height_; }
    int descent() const { return descent_; }
    // Null for the empty font and one the platform could not make.
    platform::Font* font() const { return font_.get(); }
    // The characters whose widths are cached.
    size_t cached_widths() const { return widths_.size(); }

  private:
    friend class FontHandle;

    std::unique_ptr<platform::Font> font_;
    FontDesc desc_;
    int descent_ = 0;
    int height_ = 0;
    // Working storage of measuring, kept between calls.
    std::wstring pending_text_;
    std::vector<int> char_widths_;
    std::vector<size_t> pending_at_;
    std::vector<int> pending_widths_;
    // Advance widths by character, whole.
    std::map<wchar_t, int> widths_;
};

// A shared font. A default handle shares the process-wide font "Empty".
class FontHandle {
  public:
    FontHandle();
    // A new font of its own.
    explicit FontHandle(const FontDesc& desc);

    // out = (the text's width, the font's height), (0, 0) for an empty text.
    // positions (grown to the text's length) receive the width up to and
    // including each character; fit the index of the first character that
    // ends beyond max_width (the length when none does, or when max_width <
    // 1); descent the font's descent. Widths come from the cache; the
    // characters not in it are measured with one platform call.
    Point& measure(Point& out, const std::wstring& text, int max_width, int* fit, int* descent,
                   std::vector<int>* positions) const;
    // The text's width (0 for an empty text) and height with its lines broken
    // only at line ends.
    Point& text_extent(Point& out, const std::wstring& text) const;
    // The text in colour in the box at pos, aligned by the indices above (an
    // index out of range counts as left or top), on one line ending in "..."
    // when too long, or broken between words when wrap. Only the part of the
    // box inside the target's clip and inside clip_pos..clip_pos + clip_size
    // changes ((-1, -1) stands for the box's visible corner and size); the
    // pixels the text changes carry the opaque flag 0x0020, the others keep
    // their values. Nothing for an empty text or a box of no size.
    void draw_text(Region& target, const Color& colour, const std::wstring& text, const Point& pos,
                   const Point& box, int halign, int valign, bool wrap, const Point& clip_pos,
                   const Point& clip_size) const;

    FontRep* rep() const { return rep_.get(); }
    int height() const { return rep_->height(); }
    int descent() const { return rep_->descent(); }
    bool operator==(const FontHandle& o) const { return rep_.get() == o.rep_.get(); }
    bool operator!=(const FontHandle& o) const { return !(*this == o); }

  private:
    SharedPtr<FontRep> rep_;
};
