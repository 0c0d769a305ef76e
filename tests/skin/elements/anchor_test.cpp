#include "skin/elements/anchor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Anchor, FourFunctionsOverEveryMode) {
    struct Case {
        const char* name;
        int mode, bmin, m, bmax, parent;
        int size, offset, needed, border;
    };
    // Borders 3 and 5 in a parent of 100 unless the row says otherwise.
    // clang-format off
    const Case cases[] = {
        {"MIN_SIDE", MIN_SIDE, 3, 40, 5, 100, 40, 3, 43, 3},
        {"BOTH_SIDE ignores the measure", BOTH_SIDE, 3, 40, 5, 100, 92, 3, 48, 8},
        {"MAX_SIDE", MAX_SIDE, 3, 40, 5, 100, 40, 55, 45, 5},
        {"RATIO", RATIO, 3, 40, 5, 100, 40, 3, 48, 8},
        {"CENTER", CENTER, 3, 40, 5, 100, 40, 29, 48, 8},
        {"MIN_SIDE_NO_SIZE", MIN_SIDE_NO_SIZE, 3, 40, 5, 100, 40, 3, 0, 3},
        {"MAX_SIDE_NO_SIZE", MAX_SIDE_NO_SIZE, 3, 40, 5, 100, 40, 55, 0, 5},
        {"unknown mode", 9, 3, 40, 5, 100, 40, 3, 45, 5},
        {"negative unknown mode", -1, 3, 40, 5, 100, 40, 3, 45, 5},
        {"MIN_SIDE limited by the room after border_min", MIN_SIDE, 3, 200, 5, 100, 97, 3, 203, 3},
        {"MAX_SIDE limited by the room before border_max", MAX_SIDE, 3, 200, 5, 100, 95, 0, 205, 5},
        {"CENTER limited between the borders", CENTER, 3, 200, 5, 100, 92, 3, 208, 8},
        {"BOTH_SIDE narrower than its borders", BOTH_SIDE, 3, 40, 5, 6, 0, 3, 48, 8},
        {"MIN_SIDE in a parent smaller than its border", MIN_SIDE, 3, 40, 5, 2, 0, 3, 43, 3},
        {"CENTER with an odd room rounds toward zero", CENTER, 1, 2, 0, 6, 2, 2, 3, 1},
        {"MAX_SIDE_NO_SIZE past the parent sits at 0 at full size", MAX_SIDE_NO_SIZE, 3, 90, 20, 100, 90, 0, 0, 20},
        {"MIN_SIDE_NO_SIZE is not limited by the parent", MIN_SIDE_NO_SIZE, 3, 300, 5, 100, 300, 3, 0, 3},
        {"negative measure gives size 0", RATIO, 3, -7, 5, 100, 0, 3, 1, 8},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int size = child_size(c.mode, c.bmin, c.m, c.bmax, c.parent);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(child_position(c.mode, c.bmin, size, c.bmax, c.parent), c.offset);
        EXPECT_EQ(needed_extent(c.mode, c.bmin, c.m, c.bmax), c.needed);
        EXPECT_EQ(border_space(c.mode, c.bmin, c.bmax), c.border);
    }
}

TEST(Anchor, CenterNeverPlacesLeftOfBorderMin) {
    // A size wider than the room between the borders, as a box layout may give.
    EXPECT_EQ(child_position(CENTER, 3, 50, 5, 20), 3);
}

TEST(Anchor, ParseAcceptsOnlyTheSevenWholeNames) {
    struct Case {
        std::wstring text;
        bool ok;
        int mode;
    };
    // clang-format off
    const Case cases[] = {
        {L"MIN_SIDE", true, 0},
        {L"BOTH_SIDE", true, 1},
        {L"MAX_SIDE", true, 2},
        {L"RATIO", true, 3},
        {L"CENTER", true, 4},
        {L"MIN_SIDE_NO_SIZE", true, 5},
        {L"MAX_SIDE_NO_SIZE", true, 6},
        {L"", false, 0},
        {L"center", false, 0},
        {L"CENTER ", false, 0},
        {L"MIN_SIDE_NO", false, 0},
        {L"MAX_SIDE_NO_SIZE_", false, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        int out = 77;
        EXPECT_EQ(parse_anchor_mode(out, c.text.data(), c.text.data() + c.text.size()), c.ok)
            << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(out, c.ok ? c.mode : 77) << "nothing stored for a name that does not match";
    }
}

}  // namespace
