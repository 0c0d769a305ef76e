#include "skin/elements/old_text_element.h"

#include <gtest/gtest.h>

#include "skin/elements/color_element.h"
#include "skin/elements/form.h"
#include "tests/support/fake_font.h"

namespace {

// Characters 6 wide, lines 10 high.
struct TextFixture {
    TextFixture() : font(FontDesc(L"Sans", 10, 1)) {
        form.set_visible(true);
        text = new OldTextElement(&form);
        text->set_font(font);
        text->set_id(L"txtName");
    }
    void place(int width, int height) {
        form.set_x(0, width);
        form.set_y(0, height);
    }

    test::FakeFontBackend backend;
    FontHandle font;
    Form form;
    OldTextElement* text;
};

TEST(OldTextElement, GrowWantsTheTextsWidthButNeedsOnlyItsHeight) {
    for (bool grow : {false, true}) {
        TextFixture f;
        f.text->set_design_size({4, 3});
        f.text->set_grow(grow);
        f.text->set_text(L"Hello world");
        const Measure x = f.text->measured_x();
        const Measure y = f.text->measured_y();
        EXPECT_EQ(x.size, grow ? 66 : 4);
        EXPECT_EQ(x.min, 4);
        EXPECT_EQ(y.size, grow ? 10 : 3);
        EXPECT_EQ(y.min, grow ? 10 : 3);
    }
}

TEST(OldTextElement, ANewTextIsMeasuredAgainAndTheSameOneChangesNothing) {
    for (bool grow : {false, true}) {
        TextFixture f;
        f.text->set_grow(grow);
        f.text->set_text(L"abc");
        f.place(100, 20);
        RenderSurface target({100, 20});
        f.form.render(target, {0, 0});
        f.text->render(target, {0, 0});
        ASSERT_FALSE(f.form.is_layout_pending());
        f.text->set_text(L"abc");
        EXPECT_FALSE(f.text->is_dirty());
        EXPECT_FALSE(f.form.is_layout_pending());
        f.text->set_text(L"abcdef");
        EXPECT_EQ(f.form.is_layout_pending(), grow);
        EXPECT_EQ(f.text->is_dirty(), !grow);
        EXPECT_EQ(f.text->measured_x().size, grow ? 36 : 0);
    }
}

TEST(OldTextElement, SetTextOfReachesItAndItsDescendants) {
    TextFixture f;
    OldTextElement* inner = new OldTextElement(f.text);
    inner->set_id(L"txtName");
    OldTextElement* other = new OldTextElement(f.text);
    other->set_id(L"txtOther");
    f.form.set_text_of(L"txtName", L"Anna");
    EXPECT_EQ(f.text->text(), L"Anna");
    EXPECT_EQ(inner->text(), L"Anna");
    EXPECT_EQ(other->text(), L"");
}

TEST(OldTextElement, AlignmentNamesAreExactAndDefaultToTheCentre) {
    struct Case {
        const wchar_t* name;
        int halign, valign;
    };
    // clang-format off
    const Case cases[] = {
        {L"LEFT", 0, 1},
        {L"CENTER", 1, 1},
        {L"RIGHT", 2, 1},
        {L"JUSTIFY", 3, 1},
        {L"TOP", 1, 0},
        {L"VCENTER", 1, 1},
        {L"BOTTOM", 1, 2},
        {L"left", 1, 1},
        {L"", 1, 1},
        {L"Right", 1, 1},
        {L"bottom", 1, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(parse_halign(c.name), c.halign) << std::wstring(c.name).size();
        EXPECT_EQ(parse_valign(c.name), c.valign) << std::wstring(c.name).size();
    }
}

// The pixels of a 40 x 40 surface of 0 that the text changed, inside and
// outside the element's rectangle (x 5..16, y 5..14).
struct Painted {
    int inside = 0;
    int outside = 0;
};

Painted paint(TextFixture& f, const std::wstring& text, bool wrap) {
    f.text->set_anchors(MIN_SIDE, MIN_SIDE);
    f.text->set_borders({5, 5}, {0, 0});
    f.text->set_design_size({12, 10});
    f.text->set_color({255, 255, 255, 255});
    f.text->set_alignment(HALIGN_LEFT, VALIGN_TOP, wrap);
    f.text->set_text(text);
    ColorElement* child = new ColorElement(f.text);
    child->set_color({0, 255, 0, 255});
    f.place(40, 40);
    RenderSurface target({40, 40});
    FillFilter black(0);
    target.apply_filter({0, 0}, {40, 40}, black);
    f.form.render(target, {0, 0});
    Painted out;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            if (target.surface()->row(y)[x] == 0)
                continue;
            const bool inside = x >= 5 && x < 17 && y >= 5 && y < 15;
            (inside ? out.inside : out.outside)++;
        }
    return out;
}

TEST(OldTextElement, DrawsOnlyInsideItselfAndNotItsChildren) {
    for (bool wrap : {false, true}) {
        TextFixture f;
        const Painted p = paint(f, L"ab cd ef gh ij", wrap);
        EXPECT_GT(p.inside, 0) << wrap;
        EXPECT_EQ(p.outside, 0) << wrap;
    }
}

TEST(OldTextElement, WithoutAFontItDrawsNothing) {
    TextFixture f;
    f.text->set_font(FontHandle());
    const Painted p = paint(f, L"ab", false);
    EXPECT_EQ(p.inside + p.outside, 0);
}

}  // namespace
