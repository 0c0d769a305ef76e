// Text drawn with the real fonts (FreeType, the face from fontconfig).
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/fonts/font.h"
#include "skin/text/font_handle.h"
#include "tests/skin/render/surface_fill.h"

namespace {

constexpr u16 kBackground = 0x0000;
const Color kWhite{255, 255, 255, 255};

struct Ink {
    int count = 0;
    Point min{1 << 30, 1 << 30};
    Point max{-1, -1};  // inclusive
};

Ink ink_of(const Surface& s, u16 background) {
    Ink ink;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.row(y)[x] != background) {
                ++ink.count;
                ink.min = min_point(ink.min, {x, y});
                ink.max = max_point(ink.max, {x, y});
            }
    return ink;
}

std::vector<u16> pixels_of(const Surface& s) {
    std::vector<u16> out;
    for (int y = 0; y < s.height(); ++y) out.insert(out.end(), s.row(y), s.row(y) + s.width());
    return out;
}

std::unique_ptr<Surface> drawn(const FontHandle& font, const std::wstring& text, Point box,
                               int halign, int valign = VALIGN_TOP) {
    std::unique_ptr<Surface> s = test::guarded_surface(box.x, box.y, kBackground);
    Region target(s.get());
    font.draw_text(target, kWhite, text, {0, 0}, box, halign, valign, false, {-1, -1}, {-1, -1});
    return s;
}

TEST(TextDrawing, TahomaIsMatchedToAnInstalledSansFace) {
    const FontHandle tahoma(FontDesc(L"Tahoma", 12, 1));
    ASSERT_NE(tahoma.rep()->font(), nullptr);
    EXPECT_GT(tahoma.height(), 16) << "the cell is taller than the 16-pixel characters";
    EXPECT_LT(tahoma.height(), 24);
    EXPECT_GT(tahoma.descent(), 0);
    EXPECT_LT(tahoma.descent(), tahoma.height() / 2);

    // A face that is not installed falls back to the default sans serif.
    const FontHandle missing(FontDesc(L"No Such Face Anywhere", 12, 1));
    const FontHandle sans(FontDesc(L"sans-serif", 12, 1));
    ASSERT_NE(missing.rep()->font(), nullptr);
    EXPECT_EQ(missing.rep()->font()->description(), sans.rep()->font()->description());

    // Twice the scale, about twice the height.
    const FontHandle big(FontDesc(L"Tahoma", 12, 2));
    EXPECT_NEAR(big.height(), 2 * tahoma.height(), 2);
}

TEST(TextDrawing, WidthsAreAdvancesWithoutKerningAndBoldIsWider) {
    const FontHandle font(FontDesc(L"Tahoma", 12, 1));
    Point whole, a, v;
    font.measure(whole, L"AVAV", 0, nullptr, nullptr, nullptr);
    font.measure(a, L"A", 0, nullptr, nullptr, nullptr);
    font.measure(v, L"V", 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(whole.x, 2 * (a.x + v.x));
    EXPECT_GT(a.x, 0);
    Point extent;
    font.text_extent(extent, L"AVAV");
    EXPECT_EQ(extent, whole);

    FontDesc bold_desc(L"Tahoma", 12, 1);
    bold_desc.bold = 1;
    const FontHandle bold(bold_desc);
    Point b;
    bold.measure(b, L"Recording", 0, nullptr, nullptr, nullptr);
    Point regular;
    font.measure(regular, L"Recording", 0, nullptr, nullptr, nullptr);
    EXPECT_GT(b.x, regular.x);
}

TEST(TextDrawing, InkStaysInTheBoxAndClipAndCarriesTheOpaqueFlag) {
    const FontHandle font(FontDesc(L"Tahoma", 12, 1));
    std::unique_ptr<Surface> s = test::guarded_surface(120, 40, kBackground);
    Region target(s.get(), {0, 0}, {120, 40});
    {
        ClipScope clip(target, {10, 0}, {50, 40});  // a clip element around the text
        font.draw_text(target, kWhite, L"Gravity Qj", {5, 5}, {100, 25}, HALIGN_LEFT, VALIGN_TOP,
                       false, {-1, -1}, {-1, -1});
    }
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < s->pitch() / 2; ++x) {
            const u16 p = s->row(y)[x];
            if (p == kBackground)
                continue;
            ++inked;
            EXPECT_TRUE(x >= 10 && x < 60 && y >= 5 && y < 30) << "ink at " << x << "," << y;
            EXPECT_TRUE(p & 0x0020) << "no opaque flag at " << x << "," << y;
        }
    EXPECT_GT(inked, 20);
}

TEST(TextDrawing, ALongLineEndsInAnEllipsis) {
    const FontHandle font(FontDesc(L"Tahoma", 10, 1));
    const std::wstring text = L"Recording of an incoming call";
    const Point box{80, 20};
    Point ellipsis;
    font.measure(ellipsis, L"...", 0, nullptr, nullptr, nullptr);
    std::vector<int> positions;
    Point size;
    font.measure(size, text, 0, nullptr, nullptr, &positions);
    ASSERT_GT(size.x, box.x);
    size_t keep = 0;
    while (keep < text.size() && positions[keep] + ellipsis.x <= box.x) ++keep;
    const std::wstring shortened = text.substr(0, keep) + L"...";

    EXPECT_EQ(pixels_of(*drawn(font, text, box, HALIGN_LEFT)),
              pixels_of(*drawn(font, shortened, box, HALIGN_LEFT)));
    const Ink ink = ink_of(*drawn(font, text, box, HALIGN_LEFT), kBackground);
    EXPECT_LT(ink.max.x, box.x);
    EXPECT_GT(ink.max.x, box.x - ellipsis.x);
}

TEST(TextDrawing, CentredInkIsCentredWithinAPixel) {
    const FontHandle font(FontDesc(L"Tahoma", 12, 1));
    for (const wchar_t* text : {L"HOH", L"IHI", L"OO"}) {
        for (int width : {60, 61}) {
            const Ink ink = ink_of(*drawn(font, text, {width, 30}, HALIGN_CENTER), kBackground);
            ASSERT_GT(ink.count, 0);
            const int left = ink.min.x, right = width - 1 - ink.max.x;
            EXPECT_LE(std::abs(left - right), 1)
                << std::string(text, text + std::wcslen(text)) << " in " << width << ": left "
                << left << ", right " << right;
        }
    }
    // Vertically: the cell is centred, the baseline a descent above its bottom.
    const Ink bottom = ink_of(*drawn(font, L"H", {40, 40}, HALIGN_LEFT, VALIGN_BOTTOM), 0);
    EXPECT_EQ(bottom.max.y, 40 - font.descent() - 1);
}

TEST(TextDrawing, UnderlineInksBelowTheBaseline) {
    FontDesc d(L"Tahoma", 12, 1);
    const FontHandle plain(d);
    d.underline = 1;
    const FontHandle underlined(d);
    const Ink a = ink_of(*drawn(plain, L"aaa", {60, 30}, HALIGN_LEFT), kBackground);
    const Ink b = ink_of(*drawn(underlined, L"aaa", {60, 30}, HALIGN_LEFT), kBackground);
    EXPECT_GT(b.max.y, a.max.y);
    EXPECT_LT(b.max.y, underlined.height());
}

}  // namespace
