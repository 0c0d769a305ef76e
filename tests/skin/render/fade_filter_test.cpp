#include "skin/render/fade_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "skin/render/pixel_reference.h"

namespace {

// The formula of each level, written out per colour field, against which
// the reference (and through it the row functions) is checked once: the
// result is near p * level / 16 in every field and the table's exact values.
TEST(FadeReference, LevelsScaleEveryFieldAndMatchTheirFormulas) {
    EXPECT_EQ(reference_fade(5, 0x0000), 0x0861) << "level 5 lifts black";
    EXPECT_EQ(reference_fade(0, 0xFFFF), 0x0000);
    EXPECT_EQ(reference_fade(16, 0x1234), 0x1234);
    EXPECT_EQ(reference_fade(8, 0xFFFF), 0x7BEF);
    EXPECT_EQ(reference_fade(12, 0xFFFF), 0xFFFF - 0x39E7);
    for (int level = 0; level <= 16; ++level)
        for (int p = 0; p < 0x10000; p += 0x101) {
            const u16 r = reference_fade(level, u16(p));
            // Shift, mask and how far off the formula may be: the levels that
            // add 0x0861 lift green by 3 of 63.
            // clang-format off
            const int fields[][3] = {{11, 31, 2},
                                     {5, 63, 4},
                                     {0, 31, 2}};
            // clang-format on
            for (const auto& f : fields) {
                const int in = (p >> f[0]) & f[1], out = (r >> f[0]) & f[1];
                EXPECT_NEAR(out, in * level / 16.0, f[2] + 0.5)
                    << "level " << level << " pixel " << std::hex << p;
            }
        }
}

// Every pixel value at every level, through rows that start and end on and
// off 4-byte boundaries.
TEST(FadeFilter, EveryPixelAtEveryLevelMatchesTheReference) {
    std::vector<u16> all(0x10000 + 2);
    for (int level = 0; level <= 16; ++level) {
        FadeFilter fade(level);
        EXPECT_EQ(fade.level(), level);
        for (int lead = 0; lead < 2; ++lead) {
            for (int trail = 0; trail < 2; ++trail) {
                for (int p = 0; p < 0x10000; ++p) all[size_t(lead + p)] = u16(p);
                const u16 guard = 0xBEEF;
                if (lead)
                    all[0] = guard;
                all[size_t(lead) + 0x10000] = guard;
                u16* begin = all.data() + lead;
                fade.apply(begin, begin + 0x10000 - trail);
                int wrong = 0;
                for (int p = 0; p < 0x10000; ++p) {
                    const u16 want = p < 0x10000 - trail ? reference_fade(level, u16(p)) : u16(p);
                    if (begin[p] != want && ++wrong < 5)
                        ADD_FAILURE() << "level " << level << " pixel " << std::hex << p << " got "
                                      << begin[p] << " want " << want;
                }
                EXPECT_EQ(wrong, 0) << "level " << level << " lead " << lead << " trail " << trail;
                EXPECT_EQ(begin[0x10000], guard);
                if (lead) {
                    EXPECT_EQ(all[0], guard);
                }
            }
        }
    }
}

TEST(FadeFilter, ShortRowsAtBothAlignments) {
    for (int level : {0, 5, 8, 15}) {
        FadeFilter fade(level);
        for (int offset = 0; offset < 2; ++offset)
            for (int n = 1; n <= 4; ++n) {
                alignas(4) u16 row[8];
                for (u16& p : row) p = 0xFFFF;
                fade.apply(row + 1 + offset, row + 1 + offset + n);
                for (int i = 0; i < 8; ++i) {
                    const bool inside = i >= 1 + offset && i < 1 + offset + n;
                    EXPECT_EQ(row[i], inside ? reference_fade(level, 0xFFFF) : 0xFFFF)
                        << "level " << level << " offset " << offset << " n " << n << " i " << i;
                }
            }
    }
}

TEST(MakeFadeFilter, LevelIsVPlus8Over16ClampedTo0To16) {
    // clang-format off
    const struct {
        int v, level;
    } cases[] = {{-1000, 0},
                 {-9, 0},
                 {-8, 0},
                 {0, 0},
                 {7, 0},
                 {8, 1},
                 {23, 1},
                 {24, 2},
                 {128, 8},
                 {247, 15},
                 {248, 16},
                 {256, 16},
                 {300, 16},
                 {100000, 16},
                 {2147483647, 16},
                 {-2147483647 - 1, 0}};
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(make_fade_filter(c.v).level(), c.level) << "v = " << c.v;
}

}  // namespace
