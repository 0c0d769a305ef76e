// Drawing of TextElement through a fake font whose characters ink one column,
// read back row by row; scrolling by touch with scripted times.
#include <gtest/gtest.h>

#include "skin/elements/color_element.h"
#include "tests/skin/render/surface_fill.h"
#include "tests/skin/text_element/text_fixture.h"

namespace {

using test::TextFixture;

TEST(TextElementDrawing, LinesAreAlignedAcrossTheElement) {
    const struct {
        int halign;
        std::wstring text;
        std::string row;
    } cases[] = {
        {HALIGN_LEFT, L"ab cd", "#.#...#.#..........."},
        {HALIGN_RIGHT, L"ab cd", "..........#.#...#.#."},
        {HALIGN_CENTER, L"ab cd", ".....#.#...#.#......"},
        {HALIGN_CENTER, L"ab cde", "....#.#...#.#.#....."},  // the odd half truncated
        // 4 extra pixels over two gaps.
        {HALIGN_JUSTIFY, L"ab cd ef", "#.#.....#.#.....#.#."},
        {HALIGN_JUSTIFY, L"a b c d", "#.....#.....#.....#."},
        {HALIGN_JUSTIFY, L"abc", "#.#.#..............."},
    };
    for (const auto& c : cases) {
        TextFixture f;
        f.style(c.halign, false);
        f.text->set_text(c.text);
        f.place(20, 4);
        f.draw({20, 4});
        EXPECT_EQ(f.row(1), c.row) << c.text;
        EXPECT_EQ(f.inked_rows(), (std::vector<int>{0, 1, 2}));
    }
}

TEST(TextElementDrawing, ShortTextIsPlacedByValignTallTextFromItsTop) {
    const struct {
        int valign;
        std::wstring text;
        int first_row;
    } cases[] = {
        {VALIGN_TOP, L"ab", 0},
        {VALIGN_CENTER, L"ab", 3},
        {VALIGN_BOTTOM, L"ab", 6},
        {VALIGN_CENTER, L"a\nb", 1},
        {VALIGN_BOTTOM, L"a\nb\nc\nd", 0},
        {VALIGN_CENTER, L"a\nb\nc\nd", 0},
    };
    for (const auto& c : cases) {
        TextFixture f;
        f.style(HALIGN_LEFT, true, c.valign);
        f.text->set_text(c.text);
        f.place(20, 10);
        f.draw({20, 12});
        ASSERT_FALSE(f.inked_rows().empty());
        EXPECT_EQ(f.inked_rows().front(), c.first_row) << c.text;
        EXPECT_LE(f.inked_rows().back(), 9) << "clipped to the element";
    }
}

TEST(TextElementDrawing, WordsOfDifferentFontsShareTheBaseline) {
    TextFixture f;
    test::FakeFontBackend& backend = f.backend;
    f.text->set_text(L"ab ");
    backend.spec.height = 8;
    backend.spec.descent = 3;
    const FontHandle tall(FontDesc(L"Tall", 20, 1));
    f.text->append_text(L"cd", tall, test::kRed);
    f.place(20, 8);
    f.draw({20, 8});
    // The line is 8 high with a descent of 3: baseline at 5. The small words'
    // ink is rows 2..4, the tall ones' rows 0..4.
    EXPECT_EQ(f.row(0), "......r.r...........");
    EXPECT_EQ(f.row(2), "#.#...r.r...........");
    EXPECT_EQ(f.row(4), "#.#...r.r...........");
    EXPECT_EQ(f.row(5), "....................");
}

TEST(TextElementDrawing, OnlyTheVisibleLinesAreFound) {
    const struct {
        int scroll;
        int first, used, offset, count;
    } cases[] = {
        {0, 0, 8, 0, 3},  // two complete lines and the one below
        {4, 1, 8, 0, 3},
        {5, 1, 7, 1, 3},
        {20, 5, 0, 0, 1},
    };
    for (const auto& c : cases) {
        TextFixture f;
        f.style(HALIGN_LEFT, true);
        f.text->set_text(L"a\nb\nc\nd\ne");
        f.place(20, 9);
        // A drag down starts it (nothing to scroll that way), then up.
        f.text->on_touch({0, 40, 0, true});
        f.text->on_touch_move({0, 50, 10});
        f.text->on_touch_move({0, 50 - c.scroll, 20});
        int first = 0, used = 0, offset = 0, count = 0;
        f.text->find_visible_lines(first, used, offset, count);
        if (c.scroll > 11) {
            EXPECT_EQ(f.text->scroll_y(), 11) << "at most the content height less the element's";
            continue;
        }
        EXPECT_EQ(f.text->scroll_y(), c.scroll);
        EXPECT_EQ(first, c.first) << c.scroll;
        EXPECT_EQ(used, c.used) << c.scroll;
        EXPECT_EQ(offset, c.offset) << c.scroll;
        EXPECT_EQ(count, c.count) << c.scroll;
    }
}

TEST(TextElementDrawing, TouchNeverScrollsAboveTheFirstLine) {
    TextFixture f;
    f.style(HALIGN_LEFT, true);
    f.text->set_text(L"a\nb\nc\nd\ne");
    f.place(20, 9);
    EXPECT_TRUE(f.text->on_touch({0, 10, 0, true}));
    f.text->on_touch_move({0, 30, 10});
    EXPECT_EQ(f.text->scroll_y(), 0);
    f.text->on_touch_move({0, 25, 20});
    EXPECT_EQ(f.text->scroll_y(), 5);
    f.text->on_touch_move({0, 60, 30});
    EXPECT_EQ(f.text->scroll_y(), 0);
    EXPECT_TRUE(f.text->on_touch({0, 60, 40, false}));
}

TEST(TextElementDrawing, OneLineTextScrollsSidewaysWithinItsWidth) {
    TextFixture f;
    f.text->set_text(L"abcdefgh");  // 16 wide
    f.place(10, 4);
    f.text->on_touch({40, 0, 0, true});
    f.text->on_touch_move({20, 0, 10});
    EXPECT_EQ(f.text->scroll_x(), -16);
    f.text->on_touch_move({60, 0, 20});
    EXPECT_EQ(f.text->scroll_x(), 0);
}

TEST(TextElementDrawing, LinesBesideTheLeftIconStartAfterIt) {
    TextFixture f;
    auto* icon = new ColorElement(f.text);
    icon->set_id(L"#left");
    icon->set_design_size({4, 4});
    icon->set_color(test::kRed);
    f.text->bind_icons();
    f.style(HALIGN_LEFT, true);
    f.text->set_text(L"ab cd ef gh ij");
    f.place(20, 8);
    f.draw({20, 8});
    EXPECT_EQ(f.row(1), "rrrr#.#...#.#...#.#.");
    EXPECT_EQ(f.row(5), "#.#...#.#...........");

    // Scrolled past the icon's height, the icon is gone.
    f.text->on_touch({0, 30, 0, true});
    f.text->on_touch_move({0, 15, 10});
    EXPECT_EQ(f.text->scroll_y(), 0) << "nothing to scroll: the content fits";
}

TEST(TextElementDrawing, TheCaretOfAnEditStandsAtItsCharacter) {
    const struct {
        int halign;
        bool wrap;
        std::wstring text;
        int word, character;
        bool wrapped;
        std::string row1;
        std::string row7;  // below the ink of a second line
    } cases[] = {
        // The single-line path.
        {HALIGN_LEFT, false, L"ab cd", 0, 1, false, "#.#.|.#.#.", ".........."},
        {HALIGN_LEFT, false, L"ab cd", 0, -1, false, "|.#...#.#.", ".........."},
        // Centred as a whole, each run drawn once, the caret among them.
        {HALIGN_CENTER, false, L"ab cd", 1, 1, false, "#.#...#.#|", ".........."},
        {HALIGN_CENTER, false, L"a b", 0, 0, false, "..#.|.#...", ".........."},
        // At the right edge the caret steps left to stay visible.
        {HALIGN_LEFT, false, L"abcde", 0, 4, false, "#.#.#.#.#|", ".........."},
        // The line path: after the blank, and after a line feed.
        {HALIGN_RIGHT, true, L"ab cd", 0, 1, false, "#.#.|.#.#.", ".........."},
        {HALIGN_LEFT, true, L"ab\ncd", 0, 2, false, "#.#.......", "|........."},
        {HALIGN_LEFT, true, L"ab cd", 0, -1, false, "|.#...#.#.", ".........."},
        // The end of a wrapped line shows at the start of the next.
        {HALIGN_LEFT, true, L"abcd efgh", 0, 4, true, "#.#.#.#...", "|........."},
    };
    for (const auto& c : cases) {
        TextFixture f;
        f.text->make_edit();
        f.style(c.halign, c.wrap);
        f.text->set_text(c.text);
        f.place(10, 8);
        f.text->set_caret(c.word, c.character, c.wrapped);
        f.text->set_caret_look(test::kBlue, {1, 4});
        f.draw({10, 8});
        EXPECT_EQ(f.row(1), c.row1) << c.text << " caret " << c.word << "." << c.character;
        EXPECT_EQ(f.row(7), c.row7) << c.text << " caret " << c.word << "." << c.character;
    }
}

TEST(TextElementDrawing, AJustifiedOneLineEditShowsItsText) {
    TextFixture f;
    f.text->make_edit();
    f.style(HALIGN_JUSTIFY, false);
    f.text->set_text(L"ab cd");
    f.place(14, 4);
    f.draw({14, 4});
    EXPECT_EQ(f.row(1), "#.#.......#.#.");
}

TEST(TextElementDrawing, AnEmptyEditShowsOnlyItsCaretPlacedByValign) {
    // clang-format off
    const struct {
        int valign;
        int top;
    } cases[] = {{VALIGN_TOP, 0},
                 {VALIGN_CENTER, 3},
                 {VALIGN_BOTTOM, 6}};
    // clang-format on
    for (const auto& c : cases) {
        TextFixture f;
        f.text->make_edit();
        f.style(HALIGN_LEFT, false, c.valign);
        f.place(10, 10);
        f.text->set_caret_look(test::kBlue, {1, 4});
        f.draw({10, 10});
        EXPECT_EQ(f.inked_rows(), (std::vector<int>{c.top, c.top + 1, c.top + 2, c.top + 3}));
        EXPECT_EQ(f.row(c.top), "|.........");
    }
}

TEST(TextElementDrawing, AnEditWithoutRunsDrawsNothing) {
    TextFixture f;
    f.text->make_edit();
    f.text->set_text(L"ab cd");
    f.text->set_caret_look(test::kBlue, {1, 4});
    f.draw({10, 4});
    EXPECT_TRUE(f.inked_rows().empty()) << "no width, no layout";
}

TEST(TextElementDrawing, RealFontPicture) {
    FontHandle real(FontDesc(L"Tahoma", 10, 1));
    Form form;
    form.set_visible(true);
    auto* text = new TextElement(&form);
    TextStyle s;
    s.font = real;
    s.wrap = true;
    s.halign = HALIGN_CENTER;
    text->set_style(s);
    text->set_text(L"Vellomir records calls\nand voices");
    text->set_x(0, 80);
    text->set_y(0, 40);
    RenderSurface target({80, 40});
    FillFilter fill(0xFFFF);
    target.apply_filter({0, 0}, {80, 40}, fill);
    text->draw(target, {0, 0});
    EXPECT_EQ(test::pixel_hash(*target.surface()), 709219015213590761ull);
}

}  // namespace
