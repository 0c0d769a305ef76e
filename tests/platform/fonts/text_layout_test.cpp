#include "platform/fonts/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_font.h"

namespace {

using platform::TextAlign;
using platform::TextFormat;
using platform::TextVAlign;

// The lines the layout hands the font, with pen and baseline counted from
// the part of the box that lies on the target.
struct Drawn {
    std::wstring text;
    int x;
    int baseline;
    bool operator==(const Drawn& o) const {
        return text == o.text && x == o.x && baseline == o.baseline;
    }
};

std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    return os << "{" << std::string(d.text.begin(), d.text.end()) << " @" << d.x << ","
              << d.baseline << "}";
}

struct LayoutCase {
    const char* name;
    std::wstring text;
    int box_x, box_y, box_w, box_h;
    TextFormat format;
    std::vector<Drawn> want;
};

TextFormat fmt(TextAlign a, TextVAlign v, bool wrap, bool ellipsis = true) {
    TextFormat f;
    f.align = a;
    f.valign = v;
    f.word_break = wrap;
    f.ellipsis = ellipsis;
    return f;
}

// The fake font: 6 wide, 10 high, descent 2, so a line's baseline is 8 below its top.
TEST(TextLayout, PlacesBreaksAndShortensLines) {
    const TextAlign L = TextAlign::left, C = TextAlign::centre, R = TextAlign::right;
    const TextVAlign T = TextVAlign::top, M = TextVAlign::centre, B = TextVAlign::bottom;
    // clang-format off
    const LayoutCase cases[] = {
        {"left top", L"abc", 0, 0, 60, 30, fmt(L, T, false), {{L"abc", 0, 8}}},
        {"centred both ways", L"abc", 0, 0, 60, 30, fmt(C, M, false), {{L"abc", 21, 18}}},
        {"right bottom", L"abc", 0, 0, 60, 30, fmt(R, B, false), {{L"abc", 42, 28}}},
        {"odd room centres toward the left", L"ab", 0, 0, 13, 10, fmt(C, T, false), {{L"ab", 0, 8}}},
        {"pens count from the box's visible corner", L"ab", 5, 3, 60, 30, fmt(L, T, false), {{L"ab", 0, 8}}},
        {"box starting left of the target", L"ab", -5, 0, 60, 30, fmt(L, T, false), {{L"ab", -5, 8}}},
        {"a line too long ends in an ellipsis", L"abcdefghij", 0, 0, 40, 10, fmt(L, T, false), {{L"abc...", 0, 8}}},
        {"exactly fitting line is kept", L"abcde", 0, 0, 30, 10, fmt(L, T, false), {{L"abcde", 0, 8}}},
        {"no ellipsis: a long line is centred and cut", L"abcdefghij", 0, 0, 40, 10, fmt(C, T, false, false), {{L"abcdefghij", -10, 8}}},
        {"a box narrower than the ellipsis", L"abcdef", 0, 0, 10, 10, fmt(L, T, false), {{L"...", 0, 8}}},
        {"one line: line ends are 0 wide", L"ab\r\ncd", 0, 0, 60, 10, fmt(L, T, false), {{L"ab\r\ncd", 0, 8}}},
        {"words broken onto lines", L"aa bb cc", 0, 0, 30, 40, fmt(L, T, true), {{L"aa bb", 0, 8}, {L"cc", 0, 18}}},
        {"blanks at a break belong to neither line", L"aa   bb", 0, 0, 24, 40, fmt(R, T, true), {{L"aa", 12, 8}, {L"bb", 12, 18}}},
        {"line ends break lines", L"a\r\nb\nc\rd", 0, 0, 60, 40, fmt(L, T, true), {{L"a", 0, 8}, {L"b", 0, 18}, {L"c", 0, 28}, {L"d", 0, 38}}},
        {"a word too long is shortened", L"a bcdefghij k", 0, 0, 30, 40, fmt(L, T, true), {{L"a", 0, 8}, {L"bc...", 0, 18}, {L"k", 0, 28}}},
        {"broken lines start at the top whatever valign", L"aa bb", 0, 0, 12, 100, fmt(C, B, true), {{L"aa", 0, 8}, {L"bb", 0, 18}}},
        {"lines below the box are not drawn", L"a b c d", 0, 0, 6, 15, fmt(L, T, true), {{L"a", 0, 8}, {L"b", 0, 18}}},
        {"leading blanks of a paragraph stay", L"  ab", 0, 0, 60, 10, fmt(L, T, true), {{L"  ab", 0, 8}}},
    };
    // clang-format on
    for (const LayoutCase& c : cases) {
        test::FakeFontCalls calls;
        test::FakeFont font(test::FakeFontSpec(), &calls);
        std::vector<std::uint16_t> pixels(100 * 60, 0);
        platform::Pixels565 target{pixels.data(), 200, 100, 60};
        platform::draw_text(font, target, c.box_x, c.box_y, c.box_w, c.box_h, c.text, c.format,
                            {255, 255, 255});
        std::vector<Drawn> got;
        for (const auto& d : calls.drawn) got.push_back({d.text, d.x, d.baseline});
        EXPECT_EQ(got, c.want) << c.name;
    }
}

// The font draws only inside the box where it lies on the target.
TEST(TextLayout, DrawsOnlyInsideTheBox) {
    test::FakeFont font(test::FakeFontSpec(), nullptr);
    std::vector<std::uint16_t> pixels(40 * 20, 0x1111);
    platform::Pixels565 target{pixels.data(), 80, 40, 20};
    platform::draw_text(font, target, 3, 2, 10, 5, L"abcdef",
                        fmt(TextAlign::left, TextVAlign::top, false, false), {255, 255, 255});
    int inked = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 3 && x < 13 && y >= 2 && y < 7;
            if (pixels[size_t(y * 40 + x)] != 0x1111) {
                EXPECT_TRUE(inside) << x << "," << y;
                ++inked;
            }
        }
    EXPECT_GT(inked, 0);

    for (int empty : {0, -1}) {
        std::vector<std::uint16_t> before = pixels;
        platform::draw_text(font, target, 0, 0, empty, 10, L"ab", TextFormat(), {255, 0, 0});
        platform::draw_text(font, target, 0, 0, 10, empty, L"ab", TextFormat(), {255, 0, 0});
        EXPECT_EQ(pixels, before) << "box of size " << empty;
    }
}

TEST(TextLayout, TextSizeBreaksOnlyAtLineEnds) {
    test::FakeFont font(test::FakeFontSpec(), nullptr);
    struct Case {
        std::wstring text;
        int width, height;
    };
    // clang-format off
    const Case cases[] = {
        {L"", 0, 10},
        {L"abc", 18, 10},
        {L"a b c", 30, 10},
        {L"ab\r\nabcd\nc", 24, 30},
        {L"ab\r\n", 12, 20},
    };
    // clang-format on
    for (const Case& c : cases) {
        const platform::TextSize s = platform::text_size(font, c.text);
        EXPECT_EQ(s.width, c.width) << c.text.size();
        EXPECT_EQ(s.height, c.height) << c.text.size();
    }
}

}  // namespace
