#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/app/element_types.h"
#include "skin/elements/button_element.h"
#include "skin/elements/element.h"
#include "skin/elements/element_listeners.h"
#include "skin/elements/form.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/render/pixel_op.h"
#include "skin/store/properties_impl.h"
#include "tests/skin/store/skin_fixture.h"
#include "tests/support/fake_font.h"
#include "tests/support/temp_device.h"

namespace {

const wchar_t* const kSkin =
    LR"(
// One child per anchor mode in a 240 x 320 form, and a box measured by its
// own children.
node Layout {
    string id = "layout"
    child { string type = "node" string id = "min"
            string anchor_x = "MIN_SIDE" string anchor_y = "MIN_SIDE"
            point border_min = 5 6 point design_size = 50 40 point border_max = 7 8 }
    child { string type = "node" string id = "both"
            point border_min = 10 20 point border_max = 30 40 }
    child { string type = "node" string id = "max"
            string anchor_x = "MAX_SIDE" string anchor_y = "MAX_SIDE"
            point border_min = 3 3 point design_size = 60 30 point border_max = 10 12 }
    child { string type = "node" string id = "ratio"
            string anchor_x = "RATIO" string anchor_y = "RATIO"
            point border_min = 4 4 point design_size = 300 20 point border_max = 6 6 }
    child { string type = "node" string id = "center"
            string anchor_x = "CENTER" string anchor_y = "CENTER"
            point border_min = 10 0 point design_size = 50 31 point border_max = 21 0 }
    child { string type = "node" string id = "minNoSize"
            string anchor_x = "MIN_SIDE_NO_SIZE" string anchor_y = "MIN_SIDE_NO_SIZE"
            point border_min = 200 0 point design_size = 100 400 }
    child { string type = "node" string id = "maxNoSize"
            string anchor_x = "MAX_SIDE_NO_SIZE" string anchor_y = "MAX_SIDE_NO_SIZE"
            point design_size = 250 10 point border_max = 20 0 }
    child { string type = "node" string id = "unknownNames"
            string anchor_x = "min_side" string anchor_y = "Center"
            point border_min = 1 2 point design_size = 9 9 point border_max = 3 4 }
    child {
        string type = "node" string id = "box"
        string anchor_x = "MIN_SIDE" string anchor_y = "MIN_SIDE"
        point border_min = 2 2
        child { string type = "node" string id = "inner"
                string anchor_x = "MIN_SIDE" string anchor_y = "MIN_SIDE"
                point border_min = 3 4 point design_size = 20 10 point border_max = 5 6 }
        child { string type = "node" string id = "innerMax"
                string anchor_x = "MAX_SIDE" string anchor_y = "MAX_SIDE"
                point design_size = 10 10 point border_max = 1 1 }
        child { string type = "node" string id = "innerBoth"
                point border_min = 1 1 point border_max = 1 1 }
    }
}

node Full {
    string id = "full"
    string anchor_x = "MAX_SIDE"
    string anchor_y = "CENTER"
    point border_min = 1 2
    point design_size = 3 4
    point border_max = 5 6
    int table_ratio = 7
    int cache = 1
    int cache_alpha = 128
    string visibility_animation = "pop"
}
node Bare { }
node NoPoints { int table_ratio = 2 }
node OnePoint { point design_size = 8 9 }
node FontOnly { font font = "10 0 0 0 Sans" }
node UnknownAnimation { int cache = 1 string visibility_animation = "wobble" }

node Children {
    child { string type = "node" string id = "a" }
    child { string type = "node" string id = "b" }
    child { string type = "Node" string id = "c" }
    child { string type = "node" string id = "d" }
}
node Untyped { child { string id = "x" } }

node Screen {
    string id = "screen"
    child { string type = "node" string id = "panel"
            child { string type = "button" string id = "btnDeep" } }
    child { string type = "button" string id = "btnTop" }
}
node Other { string id = "other" child { string type = "node" string id = "plain" } }
)";

struct Rect {
    int x, y, width, height;
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

Rect rect_of(const Element* e) {
    return {e->x(), e->y(), e->width(), e->height()};
}

class ElementLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        register_element_types();
        test::write_host_file(device.host("Skins/main.skin"), test::compile_text(kSkin));
        store = std::make_unique<PropertiesImpl>(L"\\Skins\\main.skin", ScreenInfo());
        ASSERT_TRUE(store->is_valid());
    }
    void TearDown() override { unregister_element_types(); }

    const SkinNode* node(const wchar_t* name) {
        const SkinNode* found = store->find_node(name);
        EXPECT_NE(found, nullptr) << std::string(name, name + wcslen(name));
        return found;
    }

    test::TempDevice device;
    test::FakeFontBackend fonts;
    std::unique_ptr<PropertiesImpl> store;
    Form form;
};

TEST_F(ElementLoad, AnchorModesPlaceTheChildrenOfACompiledForm) {
    ASSERT_TRUE(form.load_from_skin(*store, L"Layout"));
    form.set_x(0, 240);
    form.set_y(0, 320);

    struct Case {
        const wchar_t* id;
        Rect rect;
    };
    const Case cases[] = {
        {L"min", {5, 6, 50, 40}},
        {L"both", {10, 20, 200, 260}},
        {L"max", {170, 278, 60, 30}},
        // Limited to the room between the borders.
        {L"ratio", {4, 4, 230, 20}},
        // Room 209 and 320: (209 / 2 - 50 / 2) and (320 / 2 - 31 / 2), truncated.
        {L"center", {89, 145, 50, 31}},
        // Not limited by the form; the one at the far side stops at its edge.
        {L"minNoSize", {200, 0, 100, 400}},
        {L"maxNoSize", {0, 310, 250, 10}},
        // Names are exact: both fall back to BOTH_SIDE.
        {L"unknownNames", {1, 2, 236, 314}},
        // The box measures 23 x 14 from its children and lies at its border.
        {L"box", {2, 2, 23, 14}},
        {L"inner", {5, 6, 20, 10}},
        {L"innerMax", {14, 5, 10, 10}},
        {L"innerBoth", {3, 3, 21, 12}},
    };
    for (const Case& c : cases) {
        Element* e = form.find(c.id);
        ASSERT_NE(e, nullptr) << std::string(c.id, c.id + wcslen(c.id));
        EXPECT_EQ(rect_of(e), c.rect) << std::string(c.id, c.id + wcslen(c.id));
    }

    // The widest need is the ratio child's 4 + 300 + 6, the tallest the
    // both-side child's borders; the NO_SIZE children ask for nothing.
    EXPECT_EQ(form.measured_x().size, 310);
    EXPECT_EQ(form.measured_x().min, 310);
    EXPECT_EQ(form.measured_y().size, 60);
    EXPECT_EQ(form.measured_y().min, 60);
    Element* box = form.find(L"box");
    EXPECT_EQ(box->measured_x().size, 23);
    EXPECT_EQ(box->measured_y().size, 14);
    EXPECT_FALSE(form.is_layout_pending());

    // Placed again elsewhere, every rectangle moves with the form.
    form.set_x(100, 240);
    EXPECT_EQ(rect_of(form.find(L"inner")), (Rect{105, 6, 20, 10}));
    EXPECT_EQ(rect_of(form.find(L"maxNoSize")), (Rect{100, 310, 250, 10}));
}

TEST_F(ElementLoad, TheBaseKeysOfAFullNode) {
    Element* e = new Element(&form);
    e->load(*store, node(L"Full"));
    EXPECT_EQ(e->id(), L"full");
    EXPECT_EQ(e->anchor_x(), MAX_SIDE);
    EXPECT_EQ(e->anchor_y(), CENTER);
    EXPECT_EQ(e->border_min(), (Point{1, 2}));
    EXPECT_EQ(e->design_size(), (Point{3, 4}));
    EXPECT_EQ(e->border_max(), (Point{5, 6}));
    EXPECT_EQ(e->table_ratio(), 7);
    EXPECT_TRUE(e->cache_enabled());
    auto* op = dynamic_cast<PixelOpAlpha*>(e->cache_op());
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->target(), &shared_alpha_op(2));
    // The animation draws through its own copy of the cache's operator.
    ASSERT_NE(e->visibility_animation(), nullptr);
    auto* animation_op = dynamic_cast<PixelOpAlpha*>(&e->visibility_animation()->op());
    ASSERT_NE(animation_op, nullptr);
    EXPECT_NE(animation_op, op);
    EXPECT_EQ(animation_op->target(), &shared_alpha_op(2));
}

// Loading a second node into an element loaded from "Full": each group of
// keys changes only when the node holds a record of its kinds.
TEST_F(ElementLoad, AGroupOfKeysChangesOnlyWhenTheNodeSaysSomethingOfItsKind) {
    struct Case {
        const wchar_t* node;
        Point border_min, design_size, border_max;
        int table_ratio;
        bool cache;
        bool animation;
    };
    const Case cases[] = {
        {L"Bare", {1, 2}, {3, 4}, {5, 6}, 7, true, true},
        {L"NoPoints", {1, 2}, {3, 4}, {5, 6}, 2, false, true},
        {L"OnePoint", {0, 0}, {8, 9}, {0, 0}, 7, true, true},
        {L"FontOnly", {1, 2}, {3, 4}, {5, 6}, 0, false, true},
        {L"UnknownAnimation", {1, 2}, {3, 4}, {5, 6}, 0, true, false},
    };
    for (const Case& c : cases) {
        const std::string name(c.node, c.node + wcslen(c.node));
        Element* e = new Element(&form);
        e->load(*store, node(L"Full"));
        e->load(*store, node(c.node));
        // The id and the anchors are read every time.
        EXPECT_EQ(e->id(), L"") << name;
        EXPECT_EQ(e->anchor_x(), BOTH_SIDE) << name;
        EXPECT_EQ(e->anchor_y(), BOTH_SIDE) << name;
        EXPECT_EQ(e->border_min(), c.border_min) << name;
        EXPECT_EQ(e->design_size(), c.design_size) << name;
        EXPECT_EQ(e->border_max(), c.border_max) << name;
        EXPECT_EQ(e->table_ratio(), c.table_ratio) << name;
        EXPECT_EQ(e->cache_enabled(), c.cache) << name;
        EXPECT_EQ(e->cache_op() != nullptr, c.cache) << name;
        EXPECT_EQ(e->visibility_animation() != nullptr, c.animation) << name;
        delete e;
    }
    // Caching without "cache_alpha" copies.
    Element* e = new Element(&form);
    e->load(*store, node(L"UnknownAnimation"));
    EXPECT_NE(dynamic_cast<PixelOpCopy*>(e->cache_op()), nullptr);
}

TEST_F(ElementLoad, AnUnregisteredTypeStopsTheLoadAndKeepsTheChildrenMadeBefore) {
    Element* e = new Element(&form);
    try {
        e->load(*store, node(L"Children"));
        FAIL() << "no throw";
    } catch (const kadrum::NodeNotRegistered& error) {
        EXPECT_EQ(error.type, L"Node");
    }
    ASSERT_EQ(e->children().size(), 2u);
    EXPECT_EQ(e->children()[0]->id(), L"a");
    EXPECT_EQ(e->children()[1]->id(), L"b");
    EXPECT_EQ(e->find(L"d"), nullptr);

    try {
        e->load(*store, node(L"Untyped"));
        FAIL() << "no throw";
    } catch (const kadrum::NodeNotRegistered& error) {
        EXPECT_EQ(error.type, L"");
    }
}

struct CountingListener : ElementListener {};

TEST_F(ElementLoad, BindElementFindsDeepAndNamesBothIdsWhenMissing) {
    ASSERT_TRUE(form.load_from_skin(*store, L"Screen"));
    CountingListener listener;
    Element* out = nullptr;
    bind_element(out, &form, L"btnDeep", &listener);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->id(), L"btnDeep");
    EXPECT_EQ(out->listener(), &listener);
    bind_element(out, &form, L"btnDeep", nullptr);
    EXPECT_EQ(out->listener(), nullptr);

    Element* before = out;
    try {
        bind_element(out, &form, L"btnMissing", &listener);
        FAIL() << "no throw";
    } catch (const kadrum::NodeNotFound& error) {
        EXPECT_EQ(error.container_id, L"screen");
        EXPECT_EQ(error.child_id, L"btnMissing");
    }
    EXPECT_EQ(out, before);
    // The container itself is never what is found.
    EXPECT_THROW(bind_element(out, &form, L"screen", nullptr), kadrum::NodeNotFound);
    EXPECT_THROW(bind_element(out, form.find(L"panel"), L"btnTop", nullptr), kadrum::NodeNotFound);

    // A button binding takes only a button: another element of that id is
    // missing to it.
    ButtonElement* button = nullptr;
    try {
        bind_button(button, &form, L"panel", nullptr);
        FAIL() << "no throw";
    } catch (const kadrum::NodeNotFound& error) {
        EXPECT_EQ(error.container_id, L"screen");
        EXPECT_EQ(error.child_id, L"panel");
    }
    EXPECT_EQ(button, nullptr);
    bind_button(button, &form, L"btnDeep", nullptr);
    EXPECT_EQ(button, form.find(L"btnDeep"));
}

TEST_F(ElementLoad, AFormLoadedAgainDropsItsOldTreeAndItsCaptureButKeepsItsPlace) {
    ASSERT_TRUE(form.load_from_skin(*store, L"Screen"));
    ASSERT_EQ(form.input().size(), 2u);
    CountingListener listener;
    form.set_listener(&listener);
    form.set_visible(true);
    form.set_x(0, 240);
    form.set_y(0, 320);
    // A press on the top button (which fills the form) captures it.
    ASSERT_TRUE(form.on_touch({10, 10, 1, true, false}));
    ASSERT_EQ(form.captured().size(), 1u);

    EXPECT_FALSE(form.load_from_skin(*store, L"Nowhere"));
    EXPECT_EQ(form.captured().size(), 1u) << "a missing node changes nothing";
    EXPECT_NE(form.find(L"btnTop"), nullptr);

    ASSERT_TRUE(form.load_from_skin(*store, L"Other"));
    EXPECT_EQ(form.id(), L"other");
    EXPECT_TRUE(form.input().empty());
    EXPECT_TRUE(form.captured().empty());
    EXPECT_EQ(form.find(L"btnTop"), nullptr);
    ASSERT_EQ(form.children().size(), 1u);
    EXPECT_TRUE(form.is_visible());
    EXPECT_EQ(form.listener(), &listener);
    EXPECT_EQ(form.width(), 240);
    EXPECT_TRUE(form.is_layout_pending());
    // The release of the press that began on the old tree reaches nobody.
    EXPECT_FALSE(form.on_touch({10, 10, 2, false, false}));
}

}  // namespace
