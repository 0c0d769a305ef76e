#include "audio/graph/to_s32.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ToS32, NarrowsWithoutWrapping) {
    struct Case {
        double value;
        s32 expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // clang-format off
    const Case cases[] = {
        {0.0,           0},
        {41.9,          41},           // truncated toward zero
        {-41.9,         -41},
        {2147483646.9,  2147483646},
        {2147483647.0,  2147483647},
        {1e12,          2147483647},   // beyond the top
        {inf,           2147483647},
        {-2147483648.0, -2147483647 - 1},
        {-1e12,         -2147483647 - 1},
        {-inf,          -2147483647 - 1},
        {nan,           0},            // not a number
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(to_s32(c.value), c.expected) << c.value;
}

TEST(ToS32, CountsStopAtTheTop) {
    EXPECT_EQ(to_s32(u64(0)), 0);
    EXPECT_EQ(to_s32(u64(0x7FFFFFFF)), 0x7FFFFFFF);
    EXPECT_EQ(to_s32(u64(0x80000000)), 0x7FFFFFFF);
    EXPECT_EQ(to_s32(~u64(0)), 0x7FFFFFFF);
}

TEST(ToS32, SignedCountsStayBetweenZeroAndTheTop) {
    struct Case {
        s64 value;
        s32 expected;
    };
    // clang-format off
    const Case cases[] = {
        {0,                                  0},
        {41,                                 41},
        {0x7FFFFFFF,                         0x7FFFFFFF},
        {s64(0x80000000),                    0x7FFFFFFF},   // beyond the top
        {std::numeric_limits<s64>::max(),    0x7FFFFFFF},
        {-1,                                 0},            // below 0
        {-s64(0x80000000),                   0},
        {std::numeric_limits<s64>::min(),    0},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(count_to_s32(c.value), c.expected) << c.value;
}

}  // namespace
