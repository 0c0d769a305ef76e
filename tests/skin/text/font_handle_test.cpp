#include "skin/text/font_handle.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/skin/render/surface_fill.h"
#include "tests/support/fake_font.h"
#include "tests/support/log_switch.h"
#include "tests/support/temp_device.h"

namespace {

// The fake font: 6 wide, 10 high, descent 2; 'W' is 300 wide.
test::FakeFontSpec spec() {
    test::FakeFontSpec s;
    s.widths[L'W'] = 300;
    return s;
}

FontDesc sans(int size = 12, int scale = 1) {
    return FontDesc(L"Sans", size, scale);
}

TEST(FontHandle, MeasureGivesWidthsPositionsAndTheFit) {
    test::FakeFontBackend backend(spec());
    const FontHandle font(sans());
    struct Case {
        std::wstring text;
        int max_width;
        Point size;
        int fit;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {L"", 10, {0, 0}, 0, {}},
        {L"abc", 0, {18, 10}, 3, {6, 12, 18}},
        {L"abc", -4, {18, 10}, 3, {6, 12, 18}},
        {L"abc", 10, {18, 10}, 1, {6, 12, 18}},
        {L"abc", 17, {18, 10}, 2, {6, 12, 18}},
        {L"abc", 18, {18, 10}, 3, {6, 12, 18}},
        {L"abc", 5, {18, 10}, 0, {6, 12, 18}},
        // Widths of 256 and more are kept whole.
        {L"WaW", 0, {606, 10}, 3, {300, 306, 606}},
        {L"WaW", 305, {606, 10}, 1, {300, 306, 606}},
    };
    for (const Case& c : cases) {
        Point out{-1, -1};
        int fit = -1, descent = -1;
        std::vector<int> positions;
        EXPECT_EQ(&font.measure(out, c.text, c.max_width, &fit, &descent, &positions), &out);
        EXPECT_EQ(out, c.size) << c.text.size() << " max " << c.max_width;
        EXPECT_EQ(fit, c.fit) << c.text.size() << " max " << c.max_width;
        EXPECT_EQ(descent, 2);
        EXPECT_EQ(positions, c.positions) << c.text.size();
    }
    // Positions only grow; every pointer may be null.
    std::vector<int> long_positions(5, -1);
    Point out;
    font.measure(out, L"ab", 0, nullptr, nullptr, &long_positions);
    EXPECT_EQ(long_positions, (std::vector<int>{6, 12, -1, -1, -1}));
    font.measure(out, L"ab", 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(out, (Point{12, 10}));
}

TEST(FontHandle, MeasuresEachCharacterOnceUntilRefreshed) {
    test::FakeFontBackend backend(spec());
    const FontHandle font(sans());
    const FontHandle copy = font;
    Point out;
    font.measure(out, L"abca", 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(backend.calls.advance_calls, 1);
    EXPECT_EQ(backend.calls.measured, L"abca") << "one call for all new characters";

    copy.measure(out, L"cab", 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(backend.calls.advance_calls, 1) << "a repeat asks nothing";
    font.measure(out, L"bad", 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(backend.calls.advance_calls, 2);
    EXPECT_EQ(backend.calls.measured, L"abcad") << "only the new character";
    EXPECT_EQ(out, (Point{18, 10}));

    font.rep()->refresh();
    EXPECT_EQ(font.rep()->cached_widths(), 0u);
    font.measure(out, L"ab", 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(backend.calls.advance_calls, 3);

    refresh_all();
    font.measure(out, L"ab", 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(backend.calls.advance_calls, 4) << "refresh_all reaches fonts";
}

TEST(FontHandle, AsksThePlatformForTheDescribedFont) {
    test::FakeFontBackend backend(spec());
    FontDesc d(L"An exceedingly long face name of many words", 12, 2);
    d.bold = 1;
    d.underline = 1;
    const FontHandle a(d);
    const FontHandle b(FontDesc(L"Tahoma", -5, 1));
    ASSERT_EQ(backend.calls.requests.size(), 2u);
    const platform::FontRequest& r = backend.calls.requests[0];
    EXPECT_EQ(r.face, L"An exceedingly long face name o") << "31 characters";
    EXPECT_EQ(r.em_pixels, 32);
    EXPECT_TRUE(r.bold);
    EXPECT_FALSE(r.italic);
    EXPECT_TRUE(r.underline);
    EXPECT_EQ(backend.calls.requests[1].em_pixels, 6);
    EXPECT_EQ(a.height(), 10);
    EXPECT_EQ(a.descent(), 2);
    EXPECT_EQ(a.rep()->desc(), d);
}

TEST(FontHandle, TheEmptyFontIsSharedAndMakesNoPlatformFont) {
    test::FakeFontBackend backend(spec());
    const FontHandle a, b;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.rep()->desc().face, L"Empty");
    EXPECT_EQ(a.rep()->font(), nullptr);
    EXPECT_TRUE(backend.calls.requests.empty());
    EXPECT_EQ(a.height(), 0);
    Point out;
    int fit = -1;
    a.measure(out, L"ab", 0, &fit, nullptr, nullptr);
    EXPECT_EQ(out, (Point{0, 0}));
    EXPECT_EQ(fit, 2);
    EXPECT_NE(FontHandle(sans()), FontHandle(sans())) << "each description makes its own font";
}

TEST(FontHandle, AFontThePlatformCannotMakeIsLoggedAndDrawsNothing) {
    test::TempDevice device;
    test::LogSwitch log(device);
    log.set(1);
    test::FakeFontBackend backend(spec());
    backend.fail = true;
    const FontHandle font(FontDesc(L"Nothing", 10, 1));
    EXPECT_NE(log.text().find(L"dpiy=96 log_font.lfHeight=-13\n"), std::wstring::npos) << "";
    EXPECT_NE(log.text().find(L"ERROR: FontRep::FontRep() Failed to create font\n"),
              std::wstring::npos);
    EXPECT_NE(log.text().find(L"Creating font: {Nothing} elapsed="), std::wstring::npos);
    EXPECT_EQ(font.height(), 20);
    EXPECT_EQ(font.descent(), 0);
    Point out;
    font.measure(out, L"ab", 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(out, (Point{0, 20}));

    std::unique_ptr<Surface> s = test::guarded_surface(20, 20, 0x1234);
    Region target(s.get());
    font.draw_text(target, Color{255, 255, 255, 255}, L"ab", {0, 0}, {20, 20}, 0, 0, false,
                   {-1, -1}, {-1, -1});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(s->row(y)[x], 0x1234);
}

TEST(FontHandle, TextExtentBreaksOnlyAtLineEnds) {
    test::FakeFontBackend backend(spec());
    const FontHandle font(sans());
    Point out;
    EXPECT_EQ(font.text_extent(out, L"a b"), (Point{18, 10}));
    EXPECT_EQ(font.text_extent(out, L"ab\r\nabcd"), (Point{24, 20}));
    EXPECT_EQ(font.text_extent(out, L""), (Point{0, 10}));
}

// Drawing over a flat background with the fake font: which pixels change.
struct DrawCase {
    const char* name;
    Point clip_min, clip_max;  // the target's clip on a 40 x 24 surface
    Point pos, box;
    int halign, valign;
    Point clip_pos, clip_size;
    // Where the ink may be: the box's part inside every clip.
    Point ink_min, ink_max;
    // The pen of the first glyph in target pixels, or INT_MIN when nothing is drawn.
    int first_ink_x;
};

constexpr u16 kBackground = 0x0000;
const Color kRed{255, 0, 0, 255};  // 0xF800, without the opaque flag

TEST(FontHandle, DrawTextChangesOnlyTheBoxWithinEveryClipAndFlagsWhatChanged) {
    test::FakeFontBackend backend(spec());
    const FontHandle font(sans());
    const Point all_min{0, 0}, all_max{40, 24}, none{-1, -1}, box{30, 12};
    // clang-format off
    const DrawCase cases[] = {
        // name, target clip, pos, box, halign, valign, clip pos and size, ink, first ink x
        {"whole box", all_min, all_max, {2, 3}, box, 0, 0, none, none, {2, 3}, {32, 15}, 2},
        {"box shifted left by 5", all_min, all_max, {-5, 0}, box, 0, 0, none, none, {0, 0}, {25, 12}, 1},
        {"box past the right and bottom", all_min, all_max, {30, 20}, box, 0, 0, none, none, {30, 20}, {40, 24}, 30},
        {"the target's clip (a clip element)", {10, 0}, {20, 24}, {2, 0}, box, 0, 0, none, none, {10, 0}, {20, 12}, 10},
        {"the target's clip cuts the top (a half-scrolled row)", {0, 5}, all_max, {0, 0}, box, 0, 0, none, none, {0, 5}, box, 0},
        {"an explicit clip", all_min, all_max, {0, 0}, box, 0, 0, {6, 2}, {6, 20}, {6, 2}, {12, 12}, 6},
        {"clip size alone counts from the visible corner", all_min, all_max, {4, 4}, box, 0, 0, none, {7, 3}, {4, 4}, {11, 7}, 4},
        {"centred", all_min, all_max, {0, 0}, box, 1, 1, none, none, {0, 0}, box, 6},
        {"right, bottom", all_min, all_max, {0, 0}, box, 2, 2, none, none, {0, 0}, box, 12},
        {"justify draws as left", all_min, all_max, {0, 0}, box, 3, 0, none, none, {0, 0}, box, 0},
        {"alignments out of range draw as left, top", all_min, all_max, {0, 0}, box, 7, -3, none, none, {0, 0}, box, 0},
        {"zero width box", all_min, all_max, {0, 0}, {0, 12}, 0, 0, none, none, {0, 0}, {0, 0}, INT_MIN},
        {"negative height box", all_min, all_max, {0, 0}, {30, -1}, 0, 0, none, none, {0, 0}, {0, 0}, INT_MIN},
        {"box wholly off the target", all_min, all_max, {-40, 0}, box, 0, 0, none, none, {0, 0}, {0, 0}, INT_MIN},
        {"empty target clip", {5, 5}, {5, 5}, {0, 0}, box, 0, 0, none, none, {0, 0}, {0, 0}, INT_MIN},
    };
    // clang-format on
    for (const DrawCase& c : cases) {
        std::unique_ptr<Surface> s = test::guarded_surface(40, 24, kBackground);
        Region target(s.get(), c.clip_min, c.clip_max);
        font.draw_text(target, kRed, L"abc", c.pos, c.box, c.halign, c.valign, false, c.clip_pos,
                       c.clip_size);
        int first_ink_x = INT_MIN;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < s->pitch() / 2; ++x) {
                const u16 p = s->row(y)[x];
                if (p == kBackground)
                    continue;
                const bool inside =
                    x >= c.ink_min.x && x < c.ink_max.x && y >= c.ink_min.y && y < c.ink_max.y;
                EXPECT_TRUE(inside) << c.name << ": ink at " << x << "," << y;
                EXPECT_EQ(p, 0xF820) << c.name << ": the opaque flag at " << x << "," << y;
                if (first_ink_x == INT_MIN || x < first_ink_x)
                    first_ink_x = x;
            }
        EXPECT_EQ(first_ink_x, c.first_ink_x) << c.name;
    }
}

TEST(FontHandle, DrawTextKeepsUntouchedPixelsAndShortensALongLine) {
    test::FakeFontBackend backend(spec());
    const FontHandle font(sans());
    std::unique_ptr<Surface> s = test::coordinate_surface(60, 12);
    const std::unique_ptr<Surface> before = test::coordinate_surface(60, 12);
    Region target(s.get());
    font.draw_text(target, kRed, L"abcdefghijkl", {0, 0}, {40, 12}, 0, 0, false, {-1, -1},
                   {-1, -1});
    ASSERT_FALSE(backend.calls.drawn.empty());
    EXPECT_EQ(backend.calls.drawn.back().text, L"abc...");
    int changed = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 60; ++x) {
            const u16 p = s->row(y)[x], was = before->row(y)[x];
            if (p != was) {
                EXPECT_EQ(p, 0xF820);
                ++changed;
            }
        }
    EXPECT_GT(changed, 0);

    // With wrap the words go onto lines.
    backend.calls.drawn.clear();
    font.draw_text(target, kRed, L"ab cd", {0, 0}, {20, 24}, 0, 0, true, {-1, -1}, {-1, -1});
    ASSERT_EQ(backend.calls.drawn.size(), 2u);
    EXPECT_EQ(backend.calls.drawn[1].text, L"cd");

    // Nothing without a surface or a text.
    backend.calls.drawn.clear();
    Region nowhere;
    font.draw_text(nowhere, kRed, L"ab", {0, 0}, {20, 12}, 0, 0, false, {-1, -1}, {-1, -1});
    font.draw_text(target, kRed, L"", {0, 0}, {20, 12}, 0, 0, false, {-1, -1}, {-1, -1});
    EXPECT_TRUE(backend.calls.drawn.empty());
}

}  // namespace
