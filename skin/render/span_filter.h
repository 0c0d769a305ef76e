#pragma once

#include "core/base/types.h"

// Changes the pixels of a row in place.
class SpanFilter {
  public:
    virtual ~SpanFilter() = default;
    // [begin, end), end > begin.
    virtual void apply(u16* begin, u16* end) = 0;
};

// Fills with one colour, two pixels per store.
class FillFilter final : public SpanFilter {
  public:
    explicit FillFilter(u16 colour);
    void apply(u16* begin, u16* end) override;

  private:
    u16 colour_;
    u32 doubled_;
};
