// The line layouts of TextElement, with characters 2 pixels wide and lines 4
// high.
#include <gtest/gtest.h>

#include "skin/elements/color_element.h"
#include "tests/skin/text_element/text_fixture.h"

namespace {

using test::TextFixture;
using Lines = std::vector<std::wstring>;

struct LayoutCase {
    int halign;
    bool wrap;
    int width;
    std::wstring text;
    Lines lines;
    int content_height;
};

void check(const LayoutCase& c) {
    TextFixture f;
    f.style(c.halign, c.wrap);
    f.text->set_text(c.text);
    f.place(c.width, 40);
    EXPECT_EQ(test::lines_of(*f.text), c.lines) << c.text << " in " << c.width;
    EXPECT_EQ(f.text->content_height(), c.content_height) << c.text << " in " << c.width;
    for (const auto& run : f.text->runs())
        EXPECT_EQ(size_t(run->char_count), run->caret_xy.size()) << run->text;
}

TEST(TextLayout, OneLineKeepsTheWordThatCrossesTheEdge) {
    const LayoutCase cases[] = {
        {HALIGN_LEFT, false, 40, L"ab cd ef", {L"[ab,cd,ef] 16x4"}, 4},
        {HALIGN_LEFT, false, 12, L"abcd efgh ijkl", {L"[abcd,efgh] 12x4"}, 4},
        {HALIGN_CENTER, false, 10, L"abcd e", {L"[abcd] 10x4"}, 4},
        {HALIGN_CENTER, false, 11, L"abcd e", {L"[abcd,e] 11x4"}, 4},
        {HALIGN_JUSTIFY, false, 40, L"a b", {L"[a,b] 6x4"}, 4},
        {HALIGN_LEFT, false, 0, L"ab", {}, 0},
    };
    for (const auto& c : cases) check(c);
}

TEST(TextLayout, RightAlignedLineShowsTheEndAfterAnEllipsis) {
    const LayoutCase cases[] = {
        {HALIGN_RIGHT, false, 20, L"ab cd", {L"[ab,cd] 10x4"}, 4},
        // gh fits; the ellipsis, then what of abcdef fits beside it.
        {HALIGN_RIGHT, false, 10, L"abcdef gh", {L"[~,f,gh] 10x4"}, 4},
        {HALIGN_RIGHT, false, 11, L"abcdef gh", {L"[~,f,gh] 11x4"}, 4},
        {HALIGN_RIGHT, false, 12, L"abcdef gh", {L"[~,ef,gh] 12x4"}, 4},
        // Nothing of abcdef but its blank: an empty run carries it.
        {HALIGN_RIGHT, false, 8, L"abcdef gh", {L"[~,,gh] 8x4"}, 4},
        // No room for the ellipsis beside gh: gh gives way.
        {HALIGN_RIGHT, false, 5, L"abcdef gh", {L"[~,h] 5x4"}, 4},
        {HALIGN_RIGHT, false, 7, L"ab cdef", {L"[~,ef] 7x4"}, 4},
        {HALIGN_RIGHT, false, 1, L"abc", {}, 0},
    };
    for (const auto& c : cases) check(c);

    // What is kept of the cut word starts where it stands in the word, so a
    // caret in it finds its characters; a run of its blank alone starts after
    // its text.
    // clang-format off
    const struct {
        int width;
        int offset;
    } kept[] = {{10, 5},
                {12, 4},
                {8, 6}};
    // clang-format on
    for (const auto& k : kept) {
        TextFixture f;
        f.style(HALIGN_RIGHT, false);
        f.text->set_text(L"abcdef gh");
        f.place(k.width, 40);
        ASSERT_EQ(f.text->runs().size(), 3u) << k.width;
        EXPECT_EQ(f.text->runs()[1]->offset, k.offset) << k.width;
    }
}

TEST(TextLayout, WrappedLinesBreakBetweenWordsAndAtLineFeeds) {
    const LayoutCase cases[] = {
        {HALIGN_LEFT, true, 10, L"ab cd ef", {L"[ab,cd] 10x4", L"[ef] 4x4"}, 8},
        {HALIGN_LEFT, true, 40, L"a\n\n\nb", {L"[a] 2x4", L"[] 0x4", L"[] 0x4", L"[b] 2x4"}, 16},
        {HALIGN_LEFT, true, 40, L"a\n", {L"[a] 2x4", L"[] 0x4"}, 8},
        {HALIGN_LEFT, true, 40, L"\nab", {L"[] 0x4", L"[ab] 4x4"}, 8},
        {HALIGN_LEFT, true, 7, L"ab cd", {L"[ab] 6x4", L"[cd] 4x4"}, 8},
        // A last line of characters without width is a line all the same.
        {HALIGN_LEFT, true, 40, L"a\n\x1b", {L"[a] 2x4", L"[\x1b] 0x4"}, 8},
        {HALIGN_LEFT, true, 40, L"a\n\n\x1f", {L"[a] 2x4", L"[] 0x4", L"[\x1f] 0x4"}, 12},
    };
    for (const auto& c : cases) check(c);
}

TEST(TextLayout, WordsWiderThanALineAreSplit) {
    // clang-format off
    const LayoutCase cases[] = {
        {HALIGN_LEFT, true, 6, L"abcdefghij", {L"[abc] 6x4", L"[def] 6x4", L"[ghi] 6x4", L"[j] 2x4"}, 16},
        // No room left after ab: an empty piece ends its line.
        {HALIGN_LEFT, true, 6, L"ab cdefgh", {L"[ab,] 6x4", L"[cde] 6x4", L"[fgh] 6x4"}, 12},
        {HALIGN_LEFT, true, 6, L"abcdefg x", {L"[abc] 6x4", L"[def] 6x4", L"[g,x] 6x4"}, 12},
        // A character wider than a line ends the word.
        {HALIGN_LEFT, true, 6, L"aWb c", {L"[a] 6x4", L"[c] 2x4"}, 8},
    };
    // clang-format on
    for (const auto& c : cases) check(c);

    TextFixture f;
    f.style(HALIGN_LEFT, true);
    f.text->set_text(L"abcdefg  \n");
    f.place(6, 40);
    const TextRun& last = *f.text->runs()[2];
    EXPECT_EQ(last.offset, 6);
    EXPECT_TRUE(last.has_spaces);
    EXPECT_EQ(last.caret_xy, (std::vector<TextRun::CaretXY>{{2, 0}, {4, 0}, {6, 0}, {0, 4}}));
    EXPECT_FALSE(f.text->runs()[0]->has_spaces);
}

// A left icon of 4 x 6 pixels and, when asked, a right one.
struct IconFixture : TextFixture {
    IconFixture(Point left_size, Point right_size = {0, 0}) {
        left = new ColorElement(text);
        left->set_id(L"#left");
        left->set_design_size(left_size);
        if (right_size.x) {
            right = new ColorElement(text);
            right->set_id(L"#right");
            right->set_design_size(right_size);
        }
        text->bind_icons();
    }
    ColorElement* left;
    ColorElement* right = nullptr;
};

TEST(TextLayout, LinesBesideAnIconLoseItsWidth) {
    IconFixture f({4, 6});
    f.style(HALIGN_LEFT, true);
    f.text->set_text(L"ab cd ef gh");
    f.place(10, 40);
    EXPECT_EQ(f.left->width(), 4);
    EXPECT_EQ(f.left->height(), 6);
    EXPECT_EQ(f.text->icon_margins(5), 4);
    EXPECT_EQ(f.text->icon_margins(6), 0);
    EXPECT_EQ(test::lines_of(*f.text), (Lines{L"[ab] 6x4", L"[cd] 6x4", L"[ef,gh] 10x4"}));
}

TEST(TextLayout, AnIconAsWideAsTheElementPushesTheTextBelowIt) {
    const struct {
        bool wrap;
        Lines lines;
        int content_height;
    } cases[] = {
        {false, {L"[] 0x6", L"[ab,cd] 10x4"}, 4},
        {true, {L"[] 0x6", L"[ab,cd] 10x4"}, 10},
    };
    for (const auto& c : cases) {
        IconFixture f({10, 6});
        f.style(HALIGN_LEFT, c.wrap);
        f.text->set_text(L"ab cd");
        f.place(10, 40);
        EXPECT_EQ(test::lines_of(*f.text), c.lines) << c.wrap;
        EXPECT_EQ(f.text->content_height(), c.content_height);
    }
    // Two icons filling the width: below the shorter one, beside the other.
    IconFixture f({6, 4}, {4, 8});
    f.style(HALIGN_LEFT, true);
    f.text->set_text(L"ab cd");
    f.place(10, 40);
    EXPECT_EQ(test::lines_of(*f.text), (Lines{L"[] 0x4", L"[ab] 6x4", L"[cd] 4x4"}));
}

TEST(TextLayout, IconsWiderThanTheElementShareItsWidth) {
    const struct {
        int width, left, right, left_out, right_out;
    } cases[] = {
        {10, 12, 8, 6, 4},
        {8, 3, 13, 2, 6},  // 1.5 rounds up
        {20, 5, 5, 5, 5},
    };
    for (const auto& c : cases) {
        IconFixture f({c.left, 4}, {c.right, 4});
        f.text->set_text(L"ab");
        f.place(c.width, 10);
        EXPECT_EQ(f.left->width(), c.left_out) << c.left << "+" << c.right;
        EXPECT_EQ(f.right->width(), c.right_out) << c.left << "+" << c.right;
    }
}

TEST(TextLayout, GrowReportsTheContentToTheParentsLayout) {
    // clang-format off
    const struct {
        bool grow, grow_min, wrap;
        Measure x, y;
    } cases[] = {
        {false, false, false, {0, 0}, {0, 0}},
        {true, false, false, {10, 0}, {4, 4}},
        {true, true, false, {10, 10}, {4, 4}},
        {true, false, true, {10, 0}, {24, 20}},
        {false, true, true, {10, 10}, {24, 24}},
    };
    // clang-format on
    for (const auto& c : cases) {
        TextFixture f;
        TextStyle s = f.text->style();
        s.grow = c.grow;
        s.grow_min = c.grow_min;
        s.wrap = c.wrap;
        f.text->set_style(s);
        f.text->set_text(c.wrap ? L"a\nb\nc\nd\nab cd\nf" : L"ab cd");
        f.place(40, 40);
        Measure x, y;
        f.text->measure_x(x);
        f.text->measure_y(y);
        EXPECT_EQ(x.size, c.x.size) << c.grow << c.grow_min << c.wrap;
        EXPECT_EQ(x.min, c.x.min) << c.grow << c.grow_min << c.wrap;
        EXPECT_EQ(y.size, c.y.size) << c.grow << c.grow_min << c.wrap;
        EXPECT_EQ(y.min, c.y.min) << c.grow << c.grow_min << c.wrap;
    }
}

TEST(TextLayout, GrowingTextAsksForLayoutOnChange) {
    TextFixture f;
    TextStyle s = f.text->style();
    s.grow = true;
    f.text->set_style(s);
    f.place(40, 40);
    f.form.set_x(0, 40);
    f.text->set_text(L"ab");
    EXPECT_TRUE(f.text->is_layout_pending());
    EXPECT_TRUE(f.form.is_layout_pending());
}

}  // namespace
