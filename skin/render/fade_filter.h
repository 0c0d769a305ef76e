#pragma once

#include "skin/render/span_filter.h"

// Darkens pixels to level / 16 of their brightness, level 0..16 (16 leaves
// them as they are). Each level has its own row function, which works on two
// pixels per 32-bit word; the result is that of reference_fade pixel by pixel.
class FadeFilter final : public SpanFilter {
  public:
    using Row = void (*)(u16* begin, u16* end);

    // level is clamped to 0..16.
    explicit FadeFilter(int level);
    void apply(u16* begin, u16* end) override { row_(begin, end); }
    int level() const { return level_; }

  private:
    int level_;
    Row row_;
};

// The fade for v on a scale where 256 is unchanged: level (v + 8) / 16,
// 0 when negative, 16 above 16. 128 gives level 8, half brightness.
FadeFilter make_fade_filter(int v);
