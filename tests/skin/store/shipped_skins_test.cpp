// The program's own skins as the build compiled them: every node and child the
// screens bind by name is there with the element type they take it as, every
// picture loads, and every text the skins show has a translation, so a skin
// that lacks one fails here and not in the running program.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "skin/language/dictionary.h"
#include "skin/store/properties_impl.h"
#include "tests/skin/store/screen_nodes.h"
#include "tests/support/fake_font.h"
#include "tests/support/media.h"
#include "tests/support/temp_device.h"

namespace {

const char kFolder[] = "Program Files/Vellomir/skins/bin/";

// A skin store over the build's skins/bin copied onto a fresh device.
class ShippedSkins : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path built = VELLOMIR_BUILT_SKINS;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(built)) {
            if (!entry.is_regular_file())
                continue;
            const std::string relative = std::filesystem::relative(entry.path(), built).string();
            test::write_host_file(device.host(kFolder + relative),
                                  test::read_host_file(entry.path().string()));
        }
    }

    static std::wstring path_of(const char* skin) {
        return platform::from_utf8(std::string("\\Program Files\\Vellomir\\skins\\bin\\") + skin);
    }

    test::TempDevice device;
    test::FakeFontBackend fonts;
};

std::wstring text_of(const PropertiesImpl& store, const SkinNode* node, const wchar_t* key) {
    const std::wstring* value = store.get_string(node, key, nullptr);
    return value ? *value : std::wstring();
}

// The descendant of node (depth first, in child order) whose "id" is id.
const SkinNode* find_id(const PropertiesImpl& store, const SkinNode* node, const std::wstring& id) {
    for (int i = 0; i < store.child_count(node); ++i) {
        const SkinNode* child = store.child(node, i);
        if (text_of(store, child, L"id") == id)
            return child;
        if (const SkinNode* deeper = find_id(store, child, id))
            return deeper;
    }
    return nullptr;
}

// Every node of the tree under node, node included.
void walk(const PropertiesImpl& store, const SkinNode* node, std::vector<const SkinNode*>& out) {
    out.push_back(node);
    for (int i = 0; i < store.child_count(node); ++i) walk(store, store.child(node, i), out);
}

using test::Bound;
using test::kStorageIcons;
using test::screen_nodes;
using test::ScreenNode;

TEST_F(ShippedSkins, TheSplashSkinHoldsTheSplashForm) {
    PropertiesImpl store(path_of("splash.skin"), ScreenInfo());
    ASSERT_TRUE(store.is_valid());
    EXPECT_NE(store.find_node(L"FormSplash"), nullptr);
}

TEST_F(ShippedSkins, TheDefaultSkinHoldsEveryNodeAndChildTheScreensBind) {
    PropertiesImpl store(path_of("default.skin"), ScreenInfo());
    ASSERT_TRUE(store.is_valid());
    for (const ScreenNode& screen : screen_nodes()) {
        const std::string name = platform::to_utf8(screen.node);
        const SkinNode* node = store.find_node(screen.node);
        ASSERT_NE(node, nullptr) << name;
        const SkinNode* within = node;
        if (screen.inside) {
            within = find_id(store, node, screen.inside);
            ASSERT_NE(within, nullptr) << name << " lacks " << platform::to_utf8(screen.inside);
        }
        for (const Bound& child : screen.children) {
            const std::string id = platform::to_utf8(child.id);
            const SkinNode* found = find_id(store, within, child.id);
            ASSERT_NE(found, nullptr) << name << " lacks " << id;
            if (child.type) {
                EXPECT_EQ(text_of(store, found, L"type"), child.type) << name << " " << id;
            }
        }
    }
}

TEST_F(ShippedSkins, TheDefaultSkinHoldsTheColoursAndTheStorageIcons) {
    for (const ScreenInfo& screen : {ScreenInfo(), [] {
                                         ScreenInfo s;
                                         s.dpi = 192;
                                         return s;
                                     }()}) {
        PropertiesImpl store(path_of("default.skin"), screen);
        ASSERT_TRUE(store.is_valid());
        for (const wchar_t* name : {L"filtered_color", L"icon_color"}) {
            const SkinNode* node = store.find_node(name);
            ASSERT_NE(node, nullptr) << platform::to_utf8(name);
            Color c;
            const Color missing{1, 2, 3, 4};
            store.get_color(c, node, L"color", missing);
            EXPECT_FALSE(c.r == 1 && c.g == 2 && c.b == 3 && c.a == 4) << platform::to_utf8(name);
        }
        const int scale = screen.dpi >= 192 ? 2 : 1;
        for (const wchar_t* name : kStorageIcons) {
            const SkinNode* node = store.find_node(name);
            ASSERT_NE(node, nullptr) << platform::to_utf8(name);
            Picture icon;
            store.get_picture(icon, node, L"src", default_picture());
            ASSERT_NE(icon.bitmap.get(), default_picture().bitmap.get()) << platform::to_utf8(name);
            EXPECT_EQ(icon.bitmap->size(), (Point{32, 32})) << platform::to_utf8(name);
            // The whole picture is shown, at twice its size on a dense screen.
            EXPECT_EQ(icon.c3, (Point{32 * scale, 32 * scale})) << platform::to_utf8(name);
        }
    }
}

// Every picture of every node loads (a picture that failed to load would be
// the empty bitmap) and is cut within its own size; every text the skins show
// is a key of the language files.
TEST_F(ShippedSkins, EveryPictureLoadsAndEveryTextIsTranslated) {
    const std::string english_bytes =
        test::read_host_file(test::media_path("../../assets/lang/english.lng"));
    test::write_host_file(device.host("english.lng"), english_bytes);
    Dictionary english;
    ASSERT_TRUE(english.parse_file(L"\\english.lng"));

    std::vector<std::wstring> tops;
    for (const ScreenNode& screen : screen_nodes()) tops.push_back(screen.node);
    for (const wchar_t* name : kStorageIcons) tops.push_back(name);
    // clang-format off
    const struct {
        const char* skin;
        std::vector<std::wstring> nodes;
    } skins[] = {{"default.skin", tops},
                 {"splash.skin", {L"FormSplash"}}};
    // clang-format on

    for (const auto& skin : skins) {
        PropertiesImpl store(path_of(skin.skin), ScreenInfo());
        ASSERT_TRUE(store.is_valid()) << skin.skin;
        std::set<std::wstring> seen;
        for (const std::wstring& top : skin.nodes) {
            if (!seen.insert(top).second)
                continue;
            std::vector<const SkinNode*> nodes;
            walk(store, store.find_node(top), nodes);
            for (const SkinNode* node : nodes) {
                Picture p;
                store.get_picture(p, node, L"src", default_picture());
                if (p.bitmap.get() != default_picture().bitmap.get()) {
                    const Point size = p.bitmap->size();
                    EXPECT_GT(size.x, 0) << platform::to_utf8(top);
                    EXPECT_TRUE(p.c3.x <= size.x && p.c3.y <= size.y && p.c2.x <= p.c3.x &&
                                p.c1.x <= p.c2.x && p.c3.x > 0)
                        << platform::to_utf8(top) << " cuts a picture outside it";
                }
                const std::wstring text = text_of(store, node, L"text");
                // Single characters (the keypad's digits and "#") are shown as they are.
                if (text.size() > 1) {
                    EXPECT_NE(english.get(text, nullptr), nullptr)
                        << platform::to_utf8(top) << " shows the untranslated "
                        << platform::to_utf8(text);
                }
            }
        }
    }
}

}  // namespace
