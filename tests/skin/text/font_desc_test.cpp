#include "skin/text/font_desc.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

FontDesc desc(int size, int bold, int italic, int underline, const wchar_t* face) {
    FontDesc d(L"", size, 1);
    d.bold = u8(bold);
    d.italic = u8(italic);
    d.underline = u8(underline);
    d.face = face;
    return d;
}

TEST(FontDesc, DefaultsAreTahoma12WithoutFlags) {
    FontDesc want = desc(12, 0, 0, 0, L"Tahoma");
    want.scale = 2;
    EXPECT_EQ(FontDesc(2), want);
    EXPECT_EQ(FontDesc(L"Verdana", 9, 1), desc(9, 0, 0, 0, L"Verdana"));
}

TEST(FontDesc, ParseFillsTheFieldsInOrderUntilOneFails) {
    struct Case {
        const wchar_t* text;
        bool complete;
        FontDesc want;
    };
    // clang-format off
    const Case cases[] = {
        {L"12 1 0 0 Sans Serif", true, desc(12, 1, 0, 0, L"Sans Serif")},
        {L"14", false, desc(14, 0, 0, 0, L"Tahoma")},
        {L"12, 1, 0, 0, Sans", false, desc(12, 0, 0, 0, L"Tahoma")},
        {L"  9\t-3\r\n+0 7   DejaVu Sans Mono", true, desc(9, 1, 0, 1, L"DejaVu Sans Mono")},
        {L"10 0 1 0", false, desc(10, 0, 1, 0, L"Tahoma")},
        {L"10 0 1 0   ", false, desc(10, 0, 1, 0, L"Tahoma")},
        {L"10 0 1 0Face", false, desc(10, 0, 1, 0, L"Tahoma")},
        {L"11 1 x 1 Face", false, desc(11, 1, 0, 0, L"Tahoma")},
        {L"12+1 0 0 Face", false, desc(12, 0, 0, 0, L"Tahoma")},
        {L"-", false, desc(12, 0, 0, 0, L"Tahoma")},
        {L"", false, desc(12, 0, 0, 0, L"Tahoma")},
        {L"99999999999 0 0 0 Big", true, desc(INT_MAX, 0, 0, 0, L"Big")},
        {L"12 0 0 0 Face with trailing blank ", true, desc(12, 0, 0, 0, L"Face with trailing blank ")},
    };
    // clang-format on
    for (const Case& c : cases) {
        FontDesc d(1);
        EXPECT_EQ(d.parse(std::wstring(c.text)), c.complete) << c.text;
        EXPECT_EQ(d, c.want) << c.text;
    }
}

TEST(FontDesc, PixelHeightIsSizeTimesScaleAt96DotsPerInch) {
    struct Case {
        int size, scale, want;
    };
    // clang-format off
    const Case cases[] = {
        {12, 2, -32},
        {10, 1, -13},
        {12, 1, -16},
        {8, 1, -10},
        {9, 2, -24},
        {0, 1, 0},
        {-5, 1, 6},
        {1, 1, -1},
        {INT_MAX, 2, INT_MIN},
        {INT_MIN, 2, INT_MAX},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(FontDesc(L"Tahoma", c.size, c.scale).pixel_height(), c.want)
            << c.size << " at scale " << c.scale;
    }
}

}  // namespace
