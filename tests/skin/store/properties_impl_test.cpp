#include "skin/store/properties_impl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "skin/render/pixel_op.h"
#include "skin/render/render_surface.h"
#include "skin/render/span_filter.h"
#include "tests/skin/store/skin_fixture.h"
#include "tests/support/fake_font.h"
#include "tests/support/log_switch.h"
#include "tests/support/temp_device.h"

namespace {

// Seven top-level nodes given out of order, every kind of value, children.
const wchar_t* const kSkin =
    LR"(
node Gamma { int n = 3 }
node Alpha {
    int height = -20
    int width = 2147483647
    int Text = 1
    point size = 240 320
    point offset = -3 5
    string id = "alpha"
    string text = "line one\nline \"two\" \u0416"
    font font = "12 1 0 0 Tahoma"
    font small = "8 0 1 0 DejaVu Sans"
    picture frame = "pics/frame" 1 2 3 4 5 6 7 8 flag 1
    picture plain = "pics/plain"
    color fill = 10 20 30
    child {
        string type = "text"
        string id = "first"
        child { string id = "grandchild" }
    }
    child { string id = "second" }
}
node Eta { string id = "eta" }
node Beta { string id = "beta" }
node Zeta { string id = "zeta" }
node Delta { string id = "delta" }
node Epsilon { string id = "epsilon" }
)";

FontDesc bold_tahoma_12() {
    FontDesc font(L"Tahoma", 12, 1);
    font.bold = 1;
    return font;
}

class PropertiesImplTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::write_host_file(device.host("Skins/pics/frame.bmp"), test::small_bmp(8, 9));
        test::write_host_file(device.host("Skins/pics/plain.bmp"), test::small_bmp(3, 2));
        write_skin("main.skin", test::compile_text(kSkin));
    }
    void write_skin(const std::string& name, const std::string& bytes) {
        test::write_host_file(device.host("Skins/" + name), bytes);
    }
    static ScreenInfo screen(int dpi) {
        ScreenInfo s;
        s.dpi = dpi;
        return s;
    }

    test::TempDevice device;
    // Fonts of fixed widths: the store's fonts need no host fonts.
    test::FakeFontBackend fonts{test::FakeFontSpec()};
};

TEST_F(PropertiesImplTest, LoadsEveryKindOfValueAndFindsEveryNode) {
    PropertiesImpl store(L"\\Skins\\main.skin", screen(96));
    ASSERT_TRUE(store.is_valid());
    EXPECT_EQ(store.shift(), 0);
    for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma", L"Delta", L"Epsilon", L"Zeta"}) {
        const SkinNode* node = store.find_node(name);
        ASSERT_NE(node, nullptr) << name;
        if (std::wstring(name) != L"Gamma" && std::wstring(name) != L"Alpha") {
            std::wstring id(name);
            id[0] = wchar_t(towlower(id[0]));
            EXPECT_EQ(*store.get_string(node, L"id", nullptr), id);
        }
    }
    EXPECT_NE(store.find_node(L"Eta"), nullptr);
    EXPECT_EQ(store.find_node(L"alpha"), nullptr);
    EXPECT_EQ(store.find_node(L"Alph"), nullptr);
    EXPECT_EQ(store.find_node(L"Alphabet"), nullptr);
    EXPECT_EQ(store.find_node(L""), nullptr);

    const SkinNode* a = store.find_node(L"Alpha");
    EXPECT_EQ(store.get_int(a, L"height", 0), -20);
    EXPECT_EQ(store.get_int(a, L"width", 0), 2147483647);
    EXPECT_EQ(store.get_int(a, L"Text", 0), 1);
    EXPECT_EQ(store.get_int(a, L"text", 77), 77) << "keys are case-sensitive; text is a string";
    Point p;
    EXPECT_EQ(store.get_point(p, a, L"size", {}), (Point{240, 320}));
    EXPECT_EQ(store.get_point(p, a, L"offset", {}), (Point{-3, 5}));
    EXPECT_EQ(store.get_point(p, a, L"missing", {7, 8}), (Point{7, 8}));
    EXPECT_EQ(*store.get_string(a, L"text", nullptr), L"line one\nline \"two\" \u0416");
    const std::wstring fallback = L"fallback";
    EXPECT_EQ(store.get_string(a, L"missing", &fallback), &fallback);
    const SkinFont* font = store.get_font(a, L"font", nullptr);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->rep()->desc(), bold_tahoma_12());
    FontDesc small(L"DejaVu Sans", 8, 1);
    small.italic = 1;
    EXPECT_EQ(store.get_font(a, L"small", nullptr)->rep()->desc(), small);
    EXPECT_EQ(store.get_font(a, L"missing", font), font);

    Picture pic;
    store.get_picture(pic, a, L"frame", default_picture());
    EXPECT_EQ(pic.c0, (Point{1, 2}));
    EXPECT_EQ(pic.c3, (Point{7, 8}));
    EXPECT_EQ(pic.bitmap->size(), (Point{8, 9}));
    EXPECT_EQ(pic.flag, 1);
    EXPECT_EQ(pic.shift, 0);
    store.get_picture(pic, a, L"plain", default_picture());
    EXPECT_EQ(pic.bitmap->size(), (Point{3, 2}));
    EXPECT_EQ(pic.flag, 0);
    store.get_picture(pic, a, L"missing", default_picture());
    EXPECT_EQ(pic, default_picture());

    Color c;
    store.get_color(c, a, L"fill", {});
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{10, 20, 30, 255}));
    store.get_color(c, a, L"missing", {1, 2, 3, 4});
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{1, 2, 3, 4}));

    // Lookups search only the node's own arrays, by type.
    EXPECT_EQ(store.get_int(a, L"id", -1), -1);
    ASSERT_EQ(store.child_count(a), 2);
    const SkinNode* first = store.child(a, 0);
    EXPECT_EQ(*store.get_string(first, L"id", nullptr), L"first");
    EXPECT_EQ(store.get_string(first, L"text", nullptr), nullptr);
    ASSERT_EQ(store.child_count(first), 1);
    EXPECT_EQ(*store.get_string(store.child(first, 0), L"id", nullptr), L"grandchild");
    EXPECT_EQ(*store.get_string(store.child(a, 1), L"id", nullptr), L"second");
    EXPECT_EQ(store.child_count(store.child(a, 1)), 0);
}

TEST_F(PropertiesImplTest, HighDensityScreensDoublePointsCornersAndFonts) {
    PropertiesImpl store(L"\\Skins\\main.skin", screen(192));
    ASSERT_TRUE(store.is_valid());
    EXPECT_EQ(store.shift(), 1);
    const SkinNode* a = store.find_node(L"Alpha");
    Point p;
    EXPECT_EQ(store.get_point(p, a, L"offset", {}), (Point{-6, 10}));
    EXPECT_EQ(store.get_point(p, a, L"size", {}), (Point{480, 640}));
    EXPECT_EQ(store.get_point(p, a, L"missing", {7, 8}), (Point{7, 8})) << "defaults stay";
    FontDesc doubled = bold_tahoma_12();
    doubled.scale = 2;
    EXPECT_EQ(store.get_font(a, L"font", nullptr)->rep()->desc(), doubled);
    Picture pic;
    store.get_picture(pic, a, L"frame", default_picture());
    EXPECT_EQ(pic.c0, (Point{2, 4}));
    EXPECT_EQ(pic.c2, (Point{10, 12}));
    EXPECT_EQ(pic.shift, 1);
    Color c;
    store.get_color(c, a, L"fill", {});
    EXPECT_EQ(c.a, 255);
    EXPECT_EQ(store.get_int(a, L"height", 0), -20) << "integers are not geometry";

    PropertiesImpl low(L"\\Skins\\main.skin", screen(191));
    EXPECT_EQ(low.shift(), 0);
}

// A picture given without corners is one middle part of the bitmap's size:
// drawn at that size it shows every pixel once (2 x 2 at the high density).
TEST_F(PropertiesImplTest, APictureWithoutCornersIsDrawnWhole) {
    for (int dpi : {96, 192}) {
        PropertiesImpl store(L"\\Skins\\main.skin", screen(dpi));
        ASSERT_TRUE(store.is_valid());
        const int s = store.shift();
        Picture pic;
        store.get_picture(pic, store.find_node(L"Alpha"), L"plain", default_picture());
        EXPECT_EQ(pic.c0, (Point{0, 0})) << dpi;
        EXPECT_EQ(pic.c1, (Point{0, 0})) << dpi;
        EXPECT_EQ(pic.c2, (Point{3 << s, 2 << s})) << dpi;
        EXPECT_EQ(pic.c3, (Point{3 << s, 2 << s})) << dpi;
        RenderSurface target({3 << s, 2 << s});
        FillFilter clear(0xFFFF);
        target.apply_filter({0, 0}, target.size(), clear);
        PixelOpCopy copy;
        pic.draw(target, {0, 0}, target.size(), &copy);
        for (int y = 0; y < 2 << s; ++y)
            for (int x = 0; x < 3 << s; ++x)
                EXPECT_EQ(target.surface()->row(y)[x], u16((x >> s) + 16 * (y >> s)))
                    << dpi << " " << x << " " << y;
    }
}

TEST_F(PropertiesImplTest, PicturesOutliveTheSkinThatMadeThem) {
    Picture kept;
    {
        PropertiesImpl store(L"\\Skins\\main.skin", screen(96));
        store.get_picture(kept, store.find_node(L"Alpha"), L"frame", default_picture());
        EXPECT_EQ(kept.bitmap.use_count(), 2);
    }
    EXPECT_EQ(kept.bitmap.use_count(), 1);
    EXPECT_EQ(kept.bitmap->size(), (Point{8, 9}));
}

TEST_F(PropertiesImplTest, ANodeSaysWhichKindsOfRecordsItHolds) {
    PropertiesImpl store(L"\\Skins\\main.skin", screen(96));
    ASSERT_TRUE(store.is_valid());
    using skin_format::Kind;
    const Kind kinds[] = {skin_format::INTEGERS, skin_format::FONTS,    skin_format::POINTS,
                          skin_format::STRINGS,  skin_format::PICTURES, skin_format::COLORS};
    struct Case {
        const SkinNode* node;
        std::vector<bool> held;  // in the order of kinds
    };
    const SkinNode* alpha = store.find_node(L"Alpha");
    const Case cases[] = {
        {alpha, {true, true, true, true, true, true}},
        {store.find_node(L"Gamma"), {true, false, false, false, false, false}},
        {store.find_node(L"Eta"), {false, false, false, true, false, false}},
        {store.child(store.child(alpha, 0), 0), {false, false, false, true, false, false}},
        {nullptr, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases)
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(store.has_records(c.node, kinds[k]), c.held[k]) << k;
    EXPECT_FALSE(store.has_records(alpha, skin_format::KIND_COUNT));
    EXPECT_FALSE(store.has_records(alpha, Kind(-1)));
    PropertiesImpl empty;
    EXPECT_FALSE(empty.has_records(alpha, skin_format::INTEGERS));
}

TEST_F(PropertiesImplTest, ASkinWithoutNodesLoadsAndFindsNothing) {
    write_skin("empty.skin", test::compile_text(L""));
    PropertiesImpl store(L"\\Skins\\empty.skin", screen(96));
    EXPECT_TRUE(store.is_valid());
    EXPECT_EQ(store.find_node(L"Alpha"), nullptr);
    EXPECT_EQ(store.get_int(nullptr, L"x", 5), 5);
}

TEST_F(PropertiesImplTest, AStoreWithoutSkinAnswersDefaults) {
    PropertiesImpl store;
    EXPECT_FALSE(store.is_valid());
    EXPECT_EQ(store.find_node(L"Alpha"), nullptr);
    EXPECT_EQ(store.get_int(nullptr, L"x", 5), 5);
    EXPECT_EQ(store.child_count(nullptr), 0);
    Point p;
    EXPECT_EQ(store.get_point(p, nullptr, L"x", {1, 2}), (Point{1, 2}));
}

TEST_F(PropertiesImplTest, APictureThatDoesNotLoadLeavesTheStoreInvalid) {
    test::LogSwitch log(device);
    log.set(1);
    // A picture of 24 bits a pixel, which skins cannot hold.
    const auto bmp_24_bit = [] {
        std::string b = test::small_bmp(2, 2);
        b[28] = 24;
        return b;
    };
    struct Case {
        const char* name;
        std::string bmp;
    } cases[] = {
        {"missing", ""},
        {"24-bit", bmp_24_bit()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_host_file(device.host("Skins/pics/other.bmp"), c.bmp);
        if (c.bmp.empty())
            std::remove(device.host("Skins/pics/other.bmp").c_str());
        write_skin("other.skin", test::compile_text(L"node A { picture p = \"pics/frame\" }\n"
                                                    L"node B { picture p = \"pics/other\" }"));
        PropertiesImpl store(L"\\Skins\\other.skin", screen(96));
        EXPECT_FALSE(store.is_valid());
        EXPECT_NE(log.text().find(L"PropertiesImpl::PropertiesImpl picture failed to load "
                                  L"{pics/other}\n"),
                  std::wstring::npos);
    }
}

TEST_F(PropertiesImplTest, LoadSkinReplacesTheSkinOnlyWhenTheNewOneIsValid) {
    PropertiesImpl store;
    EXPECT_TRUE(Properties::load_skin(store, L"\\Skins\\main.skin", screen(96)));
    const SkinNode* alpha = store.find_node(L"Alpha");
    ASSERT_NE(alpha, nullptr);

    std::string bad = test::compile_text(L"node Other { int x = 1 }");
    bad[0] = 0x20;  // the first unit becomes 0x0420
    write_skin("bad.skin", bad);
    write_skin("short.skin", std::string(91, '\0'));
    for (const wchar_t* path :
         {L"\\Skins\\bad.skin", L"\\Skins\\short.skin", L"\\Skins\\none.skin"}) {
        EXPECT_FALSE(Properties::load_skin(store, path, screen(192))) << path;
        EXPECT_EQ(store.find_node(L"Alpha"), alpha);
        EXPECT_EQ(store.shift(), 0);
        EXPECT_EQ(store.get_int(alpha, L"height", 0), -20);
    }

    write_skin("other.skin", test::compile_text(L"node Other { int x = 1 }"));
    EXPECT_TRUE(Properties::load_skin(store, L"\\Skins\\other.skin", screen(96)));
    EXPECT_EQ(store.find_node(L"Alpha"), nullptr);
    EXPECT_EQ(store.get_int(store.find_node(L"Other"), L"x", 0), 1);
}

TEST_F(PropertiesImplTest, TheLanguageStaysWhenTheSkinChanges) {
    test::write_host_file(device.host("Skins/english.lng"), "Record=Aufnahme\r\n");
    PropertiesImpl store;
    ASSERT_TRUE(store.reload(L"\\Skins\\english.lng"));
    ASSERT_TRUE(Properties::load_skin(store, L"\\Skins\\main.skin", screen(96)));
    EXPECT_EQ(store.translate(L"Record"), L"Aufnahme");
    EXPECT_EQ(store.translate(L"Stop"), L"Stop");
    EXPECT_EQ(store.path(), L"\\Skins\\english.lng");
}

TEST_F(PropertiesImplTest, LoadingLogsItsSteps) {
    test::LogSwitch log(device);
    log.set(1);
    PropertiesImpl store;
    ASSERT_TRUE(Properties::load_skin(store, L"\\Skins\\main.skin", screen(96)));
    const std::wstring text = log.text();
    size_t at = 0;
    for (const wchar_t* line :
         {L"Properties::load_skin 1\n", L"sizeof(Node*4)=8\n", L"PictureNode::Size=20\n",
          L"PropertiesImpl::PropertiesImpl picture load time=", L" {pics/frame}\n",
          L" {pics/plain}\n", L"PropertiesImpl::PropertiesImpl fonts create time=",
          L"Properties::load_skin 2\n", L"Properties::load_skin 3\n"}) {
        at = text.find(line, at);
        ASSERT_NE(at, std::wstring::npos) << std::string(line, line + wcslen(line));
    }
}

}  // namespace
