#include "skin/render/span_filter.h"

#include <cstdint>
#include <cstring>

FillFilter::FillFilter(u16 colour) : colour_(colour), doubled_(u32(colour) << 16 | colour) {}

void FillFilter::apply(u16* begin, u16* end) {
    if (reinterpret_cast<std::uintptr_t>(begin) & 2)
        *begin++ = colour_;
    if (begin < end && (reinterpret_cast<std::uintptr_t>(end) & 2))
        *--end = colour_;
    // Both ends are on 4-byte boundaries now; memcpy is the aligned store.
    for (; begin < end; begin += 2) std::memcpy(begin, &doubled_, sizeof doubled_);
}
