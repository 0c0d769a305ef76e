#include "skin/render/span_filter.h"

#include <gtest/gtest.h>

namespace {

// One to three pixels starting on and off a 4-byte boundary, inside guard
// words that must keep their value.
TEST(FillFilter, WritesExactlyTheSpanAtBothAlignments) {
    FillFilter fill(0x1357);
    for (int offset = 0; offset < 2; ++offset)
        for (int n = 1; n <= 3; ++n) {
            alignas(4) u16 row[8];
            for (u16& p : row) p = 0xDEAD;
            u16* begin = row + 2 + offset;
            fill.apply(begin, begin + n);
            for (int i = 0; i < 8; ++i) {
                const bool inside = row + i >= begin && row + i < begin + n;
                EXPECT_EQ(row[i], inside ? 0x1357 : 0xDEAD)
                    << "offset " << offset << " n " << n << " pixel " << i;
            }
        }
}

}  // namespace
