#include "skin/elements/element.h"

#include <gtest/gtest.h>

#include "skin/elements/find_as.h"
#include "skin/elements/form.h"
#include "skin/render/pixel_reference.h"
#include "skin/render/span_filter.h"
#include "tests/skin/render/surface_fill.h"
#include "tests/support/log_switch.h"
#include "tests/support/temp_device.h"

namespace {

// Fills its rectangle with one colour under its children, and counts.
class Box : public Element {
  public:
    Box(Element* parent, u16 colour = 0) : Element(parent), colour(colour) {}
    void draw(RenderSurface& target, const Point& origin) override {
        ++draws;
        FillFilter f(colour);
        target.apply_filter(origin, size(), f);
        Element::draw(target, origin);
    }
    void on_visible_changed(bool effective) override {
        visible_changes.push_back(effective);
        Element::on_visible_changed(effective);
    }
    void update(double dt) override {
        ++updates;
        Element::update(dt);
    }
    u16 colour;
    int draws = 0;
    int updates = 0;
    std::vector<bool> visible_changes;
};

class Counter : public ElementListener {
  public:
    void on_x_changed(Element*, int width) override { xs.push_back(width); }
    void on_y_changed(Element*, int height) override { ys.push_back(height); }
    std::vector<int> xs, ys;
};

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
Rect rect_of(const Element& e) {
    return {e.x(), e.y(), e.width(), e.height()};
}
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

void place(Element& root, int w, int h) {
    root.set_x(0, w);
    root.set_y(0, h);
}

TEST(ElementLayout, OneChildPerModeAndANestedBox) {
    Form root;
    struct Case {
        int mode;
        Rect want;
    };
    // Borders (10, 20) and (30, 40), design size 50 x 60, in 240 x 320.
    const Case cases[] = {
        {MIN_SIDE, {10, 20, 50, 60}},
        {BOTH_SIDE, {10, 20, 200, 260}},
        {MAX_SIDE, {160, 220, 50, 60}},
        {RATIO, {10, 20, 50, 60}},
        {CENTER, {85, 120, 50, 60}},
        {MIN_SIDE_NO_SIZE, {10, 20, 50, 60}},
        {MAX_SIDE_NO_SIZE, {160, 220, 50, 60}},
    };
    std::vector<Element*> children;
    for (const Case& c : cases) {
        Element* e = new Element(&root);
        e->set_anchors(c.mode, c.mode);
        e->set_borders({10, 20}, {30, 40});
        e->set_design_size({50, 60});
        children.push_back(e);
    }
    Element* box = new Element(&root);
    box->set_anchors(MIN_SIDE, MIN_SIDE);
    box->set_borders({5, 5}, {0, 0});
    Element* inner = new Element(box);
    inner->set_borders({2, 3}, {4, 1});
    inner->set_design_size({30, 20});

    place(root, 240, 320);
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(rect_of(*children[i]), cases[i].want) << "mode " << cases[i].mode;
    EXPECT_EQ(rect_of(*box), (Rect{5, 5, 36, 24}));
    EXPECT_EQ(rect_of(*inner), (Rect{7, 8, 30, 20}));

    // NO_SIZE children and the box do not widen the root beyond the others.
    EXPECT_EQ(root.measured_x().size, 90);
    EXPECT_EQ(root.measured_x().min, 90);
    EXPECT_EQ(root.measured_y().size, 120);
    EXPECT_EQ(box->measured_x().size, 36);
    EXPECT_EQ(box->measured_y().size, 24);
    EXPECT_FALSE(root.is_layout_pending());
    EXPECT_FALSE(inner->is_layout_pending());
}

// What a child needs at its own minimum reaches the parent's min.
class Shrinkable : public Element {
  public:
    using Element::Element;
    void measure_x(Measure& out) override {
        out.size = 40;
        out.min = 10;
    }
};

TEST(ElementLayout, MeasureCarriesTheChildsMinimumAndIsCached) {
    Form root;
    Element* box = new Element(&root);
    Shrinkable* s = new Shrinkable(box);
    s->set_borders({3, 0}, {2, 0});
    EXPECT_EQ(box->measured_x().size, 45);
    EXPECT_EQ(box->measured_x().min, 15);
    box->set_design_size({50, 0});
    EXPECT_EQ(box->measured_x().size, 50) << "the design size is a floor";
    EXPECT_EQ(box->measured_x().min, 50);
}

TEST(ElementLayout, PlacingSkipsUnchangedSubtreesButNotPendingOnes) {
    Form root;
    Element* child = new Element(&root);
    Counter counter;
    child->set_listener(&counter);
    place(root, 100, 50);
    EXPECT_EQ(counter.xs, std::vector<int>{100});
    EXPECT_EQ(counter.ys, std::vector<int>{50});
    place(root, 100, 50);
    EXPECT_EQ(counter.xs.size(), 1u) << "nothing changed, nothing placed";

    new Element(child);  // add_child leaves the layout pending
    EXPECT_TRUE(root.is_layout_pending());
    place(root, 100, 50);
    EXPECT_EQ(counter.xs.size(), 2u) << "same rectangle, but pending";
    EXPECT_EQ(counter.ys.size(), 2u) << "and the x pass forces the y pass";
    EXPECT_FALSE(child->is_layout_pending());
}

TEST(ElementFlags, RootHiddenChildrenInheritVisibleAndEnabled) {
    Form root;
    Box* a = new Box(&root);
    EXPECT_FALSE(root.is_visible());
    EXPECT_TRUE(a->is_visible());
    EXPECT_FALSE(a->is_parent_visible());

    a->set_enabled(false);
    Box* b = new Box(a);
    EXPECT_FALSE(b->is_parent_enabled()) << "a child under a disabled parent starts disabled";
    EXPECT_FALSE(b->is_effectively_enabled());
    a->set_enabled(true);
    EXPECT_TRUE(b->is_effectively_enabled());
}

TEST(ElementFlags, VisibleChangedOnlyOnAnEffectiveChange) {
    Form root;
    Box* a = new Box(&root);
    Box* b = new Box(a);
    b->set_visible(false);
    EXPECT_TRUE(b->visible_changes.empty()) << "already effectively hidden under the root";
    root.set_visible(true);
    EXPECT_EQ(a->visible_changes, std::vector<bool>{true});
    EXPECT_TRUE(b->visible_changes.empty()) << "its own wish keeps it hidden";
    b->set_visible(true);
    EXPECT_EQ(b->visible_changes, std::vector<bool>{true});
    a->set_visible(false);
    EXPECT_EQ(a->visible_changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(b->visible_changes, (std::vector<bool>{true, false}));
    a->set_visible(false);
    EXPECT_EQ(a->visible_changes.size(), 2u);
}

TEST(ElementFlags, ChangesMarkEveryAncestor) {
    Form root;
    root.set_visible(true);
    Box* a = new Box(&root);
    Box* b = new Box(a);
    place(root, 10, 10);
    RenderSurface target({10, 10});
    root.render(target, {0, 0});
    EXPECT_FALSE(root.is_dirty());
    EXPECT_FALSE(b->is_dirty());

    b->invalidate();
    EXPECT_TRUE(a->is_dirty());
    EXPECT_TRUE(root.is_dirty());
    root.render(target, {0, 0});
    b->set_enabled(false);
    EXPECT_TRUE(root.is_dirty()) << "set_enabled draws again";
    EXPECT_FALSE(root.is_layout_pending());
    b->set_visible(false);
    EXPECT_TRUE(root.is_layout_pending()) << "set_visible places again";
}

TEST(ElementFind, DirectChildFirstAndNeverItself) {
    Form root;
    root.set_id(L"x");
    Element* a = new Element(&root);
    Element* deep = new Element(a);
    deep->set_id(L"x");
    Element* b = new Element(&root);
    b->set_id(L"x");
    Element* other = new Element(b);
    other->set_id(L"y");
    EXPECT_EQ(root.find(L"x"), b) << "a direct child before a deeper, earlier match";
    EXPECT_EQ(a->find(L"x"), deep);
    EXPECT_EQ(root.find(L"y"), other);
    EXPECT_EQ(deep->find(L"x"), nullptr);
    EXPECT_EQ(root.find(L"z"), nullptr);
}

TEST(ElementFind, AnElementOfAnotherTypeCountsAsMissing) {
    test::TempDevice device;
    test::LogSwitch log(device);
    log.set(1);
    Form root;
    Element* plain = new Element(&root);
    plain->set_id(L"btnRecord");
    Box* box = new Box(&root);
    box->set_id(L"box");
    EXPECT_EQ(find_as<Box>(&root, L"btnRecord"), nullptr);
    EXPECT_EQ(find_as<Box>(&root, L"box"), box);
    EXPECT_EQ(find_as<Element>(&root, L"btnRecord"), plain);
    EXPECT_EQ(find_as<Box>(&root, L"none"), nullptr);
    const std::wstring text = log.text();
    EXPECT_NE(text.find(L"find_as {btnRecord} is an element of another type"), std::wstring::npos);
    EXPECT_EQ(text.find(L"{none}"), std::wstring::npos) << "a missing id is no type error";
}

TEST(ElementTree, DestructionUnlinksAndDeletesChildren) {
    Form root;
    Element* a = new Element(&root);
    new Element(a);
    Element* b = new Element(&root);
    delete a;
    ASSERT_EQ(root.children().size(), 1u);
    EXPECT_EQ(root.children()[0], b);
    root.remove_child(b);
    EXPECT_TRUE(root.children().empty());
    root.add_child(b);  // back, so that the root deletes it
}

TEST(ElementRender, DirectAndCachedGoldens) {
    Form root;
    root.set_visible(true);
    Box* back = new Box(&root, 0x1111);
    Box* panel = new Box(back, 0x0780);
    panel->set_anchors(MIN_SIDE, MIN_SIDE);
    panel->set_borders({2, 3}, {0, 0});
    panel->set_design_size({6, 5});
    Box* dot = new Box(panel, 0xF800);
    dot->set_anchors(CENTER, CENTER);
    dot->set_design_size({2, 2});
    place(root, 12, 10);

    RenderSurface direct({12, 10});
    root.render(direct, {0, 0});
    EXPECT_EQ(direct.surface()->row(3)[2], 0x0780);
    EXPECT_EQ(direct.surface()->row(5)[4], 0xF800);
    EXPECT_EQ(test::pixel_hash(*direct.surface()), 8698853948756328559ull);

    panel->set_cache(true);
    root.invalidate();
    RenderSurface cached({12, 10});
    root.render(cached, {0, 0});
    EXPECT_EQ(test::pixel_hash(*cached.surface()), test::pixel_hash(*direct.surface()))
        << "a plain cached copy draws the same picture";
    EXPECT_EQ(panel->cache().size(), (Point{6, 5}));

    const int draws = panel->draws;
    back->invalidate();  // the panel itself stays clean
    root.render(cached, {0, 0});
    EXPECT_EQ(panel->draws, draws) << "a clean cache is copied, not drawn";
    dot->invalidate();
    root.render(cached, {0, 0});
    EXPECT_EQ(panel->draws, draws + 1);

    panel->set_cache(true, 128);
    root.invalidate();
    root.render(cached, {0, 0});
    EXPECT_EQ(cached.surface()->row(3)[2], u16(0x0780 + ((0x1111 & 0xF7DF) >> 1)))
        << "cache_alpha 128 lets half the background through";
    EXPECT_EQ(test::pixel_hash(*cached.surface()), 10143362696401923143ull);

    panel->set_visible(false);
    EXPECT_TRUE(panel->cache().is_empty()) << "released when it becomes invisible";
}

TEST(ElementRender, TooLargeACacheDrawsDirectly) {
    Form root;
    root.set_visible(true);
    Box* wide = new Box(&root, 0x0001);
    wide->set_cache(true);
    wide->set_visibility_animation(create_animation(L"scale"));
    place(root, Element::max_cache_side + 1, 2);
    RenderSurface target({8, 2});
    root.render(target, {0, 0});
    EXPECT_EQ(wide->draws, 1);
    EXPECT_TRUE(wide->cache().is_empty());
    EXPECT_EQ(target.surface()->row(1)[7], 0x0001);

    wide->show(false);
    EXPECT_FALSE(wide->is_visible());
    EXPECT_FALSE(wide->visibility_animation()->is_running()) << "hidden at once";
    wide->show(true);
    EXPECT_TRUE(wide->is_visible());
    EXPECT_FALSE(wide->visibility_animation()->is_running());
}

TEST(ElementShow, AnimationRunsTurnsRoundAndFreezesChildren) {
    Form root;
    root.set_visible(true);
    Box* panel = new Box(&root, 0x0F0F);
    Box* child = new Box(panel);
    panel->set_visible(false);
    panel->set_visibility_animation(create_animation(L"scale"));
    place(root, 8, 8);

    panel->show(true);
    Animation& a = *panel->visibility_animation();
    EXPECT_TRUE(panel->is_visible());
    EXPECT_EQ(a.direction(), 1);
    EXPECT_EQ(a.to().size(), (Point{8, 8})) << "the snapshot of the element";
    EXPECT_TRUE(panel->cache().is_empty()) << "taken over by the animation";

    RenderSurface target({8, 8});
    root.render(target, {0, 0});
    root.update(0.06);
    EXPECT_DOUBLE_EQ(a.t(), 0.3);
    EXPECT_EQ(child->updates, 0) << "children wait while the animation runs";
    EXPECT_TRUE(root.is_dirty());

    panel->show(false);
    EXPECT_EQ(a.direction(), -1) << "turned round";
    EXPECT_DOUBLE_EQ(a.t(), 0.3) << "from where it was";
    EXPECT_FALSE(panel->is_visible());
    root.update(0.1);
    EXPECT_FALSE(a.is_running());
    EXPECT_EQ(a.t(), 0.0);
    root.update(0.1);
    EXPECT_EQ(child->updates, 1);
}

TEST(ElementShow, ACachedElementDrawsAgainAfterItsAnimationTookTheCache) {
    Form root;
    root.set_visible(true);
    Box* panel = new Box(&root, 0x0A0A);
    panel->set_cache(true);
    panel->set_visible(false);
    panel->set_visibility_animation(create_animation(L"right"));
    place(root, 4, 4);
    panel->show(true);
    root.update(0.3);
    ASSERT_FALSE(panel->visibility_animation()->is_running());
    RenderSurface target({4, 4});
    root.render(target, {0, 0});
    EXPECT_EQ(target.surface()->row(3)[3], 0x0A0A);
    EXPECT_EQ(panel->cache().size(), (Point{4, 4}));
}

TEST(ElementShow, DirectionFollowsTheWantedStateNotTheRunningOne) {
    Form root;
    root.set_visible(true);
    Box* panel = new Box(&root);
    panel->set_visibility_animation(create_animation(L"pop"));
    place(root, 8, 8);
    panel->show(false);
    ASSERT_EQ(panel->visibility_animation()->direction(), -1);
    panel->set_visible(true);  // shown at once behind the animation's back
    panel->show(false);
    EXPECT_EQ(panel->visibility_animation()->direction(), -1) << "still closing, not reversed";
    EXPECT_FALSE(panel->is_visible());
}

TEST(ElementShow, CachedElementHandsItsOperatorToTheAnimation) {
    Form root;
    Element* e = new Element(&root);
    e->set_cache(true, 128);
    e->set_visibility_animation(create_animation(L"left"));
    PixelOpAlpha* op = dynamic_cast<PixelOpAlpha*>(&e->visibility_animation()->op());
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->target(), &shared_alpha_op(2));
    e->set_visibility_animation(create_animation(L"unknown"));
    EXPECT_EQ(e->visibility_animation(), nullptr);
}

TEST(ElementDump, OneLinePerElementIndentedByDepth) {
    test::TempDevice device;
    test::LogSwitch log(device);
    log.set(1);
    Form root;
    root.set_id(L"main");
    Element* child = new Element(&root);
    child->set_id(L"list");
    child->set_design_size({3, 4});
    place(root, 20, 30);
    root.dump(0);
    EXPECT_NE(log.text().find(L"{main} position=0 0 size=20 30 design_size=0 0 rs.size=0 0\n"
                              L"\t{list} position=0 0 size=20 30 design_size=3 4 rs.size=0 0\n"),
              std::wstring::npos);
}

}  // namespace
