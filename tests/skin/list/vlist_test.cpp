#include "skin/list/vlist.h"

#include <gtest/gtest.h>

#include <set>

#include "skin/render/span_filter.h"
#include "skin/text_element/text_element.h"
#include "tests/skin/render/surface_fill.h"
#include "tests/skin/text_element/text_fixture.h"
#include "tests/support/log_switch.h"
#include "tests/support/temp_device.h"

namespace {

// A row of a fixed height that fills itself with one colour and records what
// reaches it.
class TestRow : public VListItem {
  public:
    TestRow(int height, u16 colour) : colour(colour) { set_design_size({0, height}); }
    void update_item(VList*, const bool& created) override { updates.push_back(created); }
    bool on_touch(const TouchEvent& e) override {
        events.push_back(e);
        return Form::on_touch(e);
    }
    void draw(RenderSurface& target, const Point& origin) override {
        FillFilter f(colour);
        target.apply_filter(origin, size(), f);
        Form::draw(target, origin);
    }
    u16 colour;
    std::vector<bool> updates;
    std::vector<TouchEvent> events;
};

// An element inside a row that takes every press, like a button.
class Grabber : public Element {
  public:
    explicit Grabber(Element* parent) : Element(parent) { form()->register_input(this); }
    ~Grabber() override { form()->unregister_input(this); }
    bool on_touch(const TouchEvent& e) override {
        events.push_back(e);
        if (!e.pressed && !e.cancelled && on_release)
            on_release();
        return true;
    }
    std::vector<TouchEvent> events;
    std::function<void()> on_release;
};

class Source : public ListSource {
  public:
    void on_select(VList*, const int& index) override { selects.push_back(index); }
    std::unique_ptr<VListItem> create_item(VList*, int index) override {
        ++made;
        // Each missing item is gone once asked for: the items behind it move up.
        if (missing.erase(index))
            return nullptr;
        auto row = std::make_unique<TestRow>(height, u16(0x1000 + index));
        if (with_grabber) {
            Grabber* g = new Grabber(row.get());
            g->on_release = on_grabber_release;
            grabbers.push_back(g);
        }
        return row;
    }
    int height = 30;
    int made = 0;
    bool with_grabber = false;
    std::function<void()> on_grabber_release;
    std::vector<Grabber*> grabbers;
    std::set<int> missing;
    std::vector<int> selects;
};

// A 100x100 list on a form, filled with items of 30 pixels.
class VListTest : public ::testing::Test {
  protected:
    VListTest() : list(new VList(&form)) {
        list->set_x(0, 100);
        list->set_y(0, 100);
        list->set_source(&source);
    }
    void fill(int count) {
        list->reset(count);
        list->update(0.0);
    }
    std::vector<int> indexes() const {
        std::vector<int> out;
        for (VListItem* row : list->rows()) out.push_back(row->index());
        return out;
    }
    TestRow* row(size_t i) const { return static_cast<TestRow*>(list->rows()[i]); }
    // The screen top of the row showing item, or -1.
    int top_of(int item) const {
        double y = list->scroll();
        for (VListItem* r : list->rows()) {
            if (r->index() == item)
                return int(y);
            y += int(r->shown_height());
        }
        return -1;
    }
    void press(int x, int y, u32 t) { list->on_touch({x, y, t, true, false}); }
    void release(int x, int y, u32 t, bool cancelled = false) {
        list->on_touch({x, y, t, false, cancelled});
    }
    void move(int x, int y, u32 t) { list->on_touch_move({x, y, t}); }

    Form form;
    Source source;
    VList* list;  // owned by form
};

TEST_F(VListTest, FillsOnlyTheVisibleBand) {
    fill(10);
    EXPECT_EQ(indexes(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list->window_before(), -1);
    EXPECT_EQ(list->window_end(), 4);
    EXPECT_EQ(list->content_height(), 120);
    EXPECT_EQ(row(0)->updates, std::vector<bool>{true});

    list->reset(0);
    EXPECT_TRUE(list->rows().empty());
    EXPECT_EQ(list->window_end(), 0);
    list->update(0.0);
    EXPECT_TRUE(list->rows().empty());
}

TEST_F(VListTest, ScrollToIndex) {
    struct Case {
        int index;
        std::vector<int> rows;
        double scroll;
    };
    const Case cases[] = {
        {5, {5, 6, 7, 8}, 0.0},
        // Beyond the end: the window ends at the last item, which ends at
        // the bottom edge.
        {20, {6, 7, 8, 9}, -20.0},
        {-3, {0, 1, 2, 3}, 0.0},
    };
    for (const Case& c : cases) {
        fill(10);
        list->scroll_to_index(c.index);
        list->update(0.0);
        EXPECT_EQ(indexes(), c.rows) << c.index;
        EXPECT_DOUBLE_EQ(list->scroll(), c.scroll) << c.index;
    }

    // Ignored while a row is pressed.
    fill(10);
    press(50, 40, 0);
    ASSERT_NE(list->pressed_row(), nullptr);
    list->scroll_to_index(5);
    EXPECT_EQ(indexes(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(VListTest, MissingRowsCountAsRemovedItems) {
    source.missing = {1, 5};
    fill(10);
    EXPECT_EQ(list->item_count(), 9);  // 5 was not asked for yet
    EXPECT_EQ(indexes(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(source.made, 5);

    // Above the window, a missing item moves the window's start.
    fill(10);
    list->scroll_to_index(9);
    list->update(0.0);
    source.missing = {5};
    EXPECT_EQ(indexes(), (std::vector<int>{6, 7, 8, 9}));
    press(50, 10, 0);
    move(50, 60, 20);  // pulls 50 pixels of rows in from above
    list->update(0.0);
    EXPECT_EQ(list->item_count(), 9);
    EXPECT_EQ(indexes().front(), 4);
    EXPECT_EQ(indexes().back(), 7);
}

TEST_F(VListTest, ChangedItemIsSetUpAgainInPlace) {
    fill(10);
    TestRow* second = row(1);
    list->on_item_changed(1);
    EXPECT_EQ(second->updates, (std::vector<bool>{true, false}));
    list->on_item_changed(7);  // outside the window: nothing to do
    EXPECT_EQ(row(3)->updates, std::vector<bool>{true});
}

TEST_F(VListTest, InsertAboveTheAnchorKeepsItInPlace) {
    fill(10);
    press(50, 65, 0);  // item 2
    ASSERT_EQ(list->pressed_row(), list->rows()[2]);
    list->on_item_inserted(1);
    EXPECT_EQ(list->pressed_row()->index(), 3);
    EXPECT_EQ(list->window_end(), 5);

    list->update(0.05);  // the hole gets its row, at height 0
    EXPECT_EQ(indexes(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->pending_rows(), 1);
    for (int frame = 0; frame < 3; ++frame) {
        list->update(0.05);
        EXPECT_EQ(top_of(3), 60) << frame;
        EXPECT_DOUBLE_EQ(row(1)->shown_height(), std::min(30.0, 10.0 * (frame + 1))) << frame;
    }
    EXPECT_EQ(list->pending_rows(), 0);
    EXPECT_EQ(list->pressed_row()->index(), 3);
}

TEST_F(VListTest, RemovingThePressedItemCancelsThePressAndSlidesOut) {
    fill(10);
    press(50, 35, 0);  // item 1
    TestRow* pressed = row(1);
    list->on_item_removed(1);
    EXPECT_EQ(list->pressed_row(), nullptr);
    ASSERT_EQ(pressed->events.size(), 2u);
    EXPECT_TRUE(pressed->events[1].cancelled);
    EXPECT_EQ(indexes(), (std::vector<int>{0, -1, 1, 2}));

    list->update(0.1);
    EXPECT_DOUBLE_EQ(pressed->shown_height(), 10.0);
    list->update(0.1);
    EXPECT_EQ(indexes(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list->item_count(), 9);
}

TEST_F(VListTest, TapSelectsUnlessARowElementTakesThePress) {
    fill(10);
    press(50, 35, 0);
    release(50, 36, 80);
    EXPECT_EQ(source.selects, std::vector<int>{1});
    EXPECT_EQ(list->pressed_row(), nullptr);

    source.with_grabber = true;
    fill(10);
    TestRow* second = row(1);
    Grabber* grabber = source.grabbers[1];
    grabber->set_x(0, 100);
    grabber->set_y(0, 30);
    press(50, 35, 100);
    release(50, 36, 180);
    EXPECT_EQ(source.selects, std::vector<int>{1});
    ASSERT_EQ(grabber->events.size(), 2u);
    EXPECT_FALSE(grabber->events[1].cancelled);
    EXPECT_EQ(grabber->events[1].y, 6);  // in row coordinates
    EXPECT_EQ(second->events.size(), 2u);
}

TEST_F(VListTest, RowResetDuringItsOwnDispatchIsParkedUntilUpdate) {
    source.with_grabber = true;
    source.on_grabber_release = [this] { list->reset(0); };
    fill(10);
    Grabber* grabber = source.grabbers[1];
    grabber->set_x(0, 100);
    grabber->set_y(0, 30);
    press(50, 35, 0);
    release(50, 36, 80);  // the row's form is still dispatching when it goes
    EXPECT_TRUE(list->rows().empty());
    EXPECT_EQ(list->parked_rows(), 4u);
    list->update(0.01);
    EXPECT_EQ(list->parked_rows(), 0u);
}

TEST_F(VListTest, FlingStartsAtTheClampedSpeed) {
    struct Case {
        int start_item;
        int dy;  // per 10 ms
        double velocity;
    };
    const Case cases[] = {
        {0, -30, -2000.0},  // upwards at 3000 px/s
        {50, 30, 2000.0},   // downwards
        {50, 10, 1000.0},   // within the limit
        {0, 30, 0.0},       // past the first item: the spring takes over
    };
    for (const Case& c : cases) {
        fill(100);
        list->scroll_to_index(c.start_item);
        list->update(0.0);
        press(50, 50, 0);
        for (int i = 1; i <= 6; ++i) move(50, 50 + c.dy * i, u32(10 * i));
        release(50, 50 + c.dy * 6, 60);
        EXPECT_DOUBLE_EQ(list->velocity(), c.velocity) << c.start_item << " " << c.dy;
    }
}

TEST_F(VListTest, CancelledReleaseDoesNotFling) {
    fill(100);
    press(50, 50, 0);
    for (int i = 1; i <= 6; ++i) move(50, 50 - 30 * i, u32(10 * i));
    release(50, -130, 60, true);
    EXPECT_EQ(list->velocity(), 0.0);
}

TEST_F(VListTest, FrictionAndAFastFlingKeepTheWindowWhole) {
    fill(100);
    press(50, 50, 0);
    for (int i = 1; i <= 6; ++i) move(50, 50 - 30 * i, u32(10 * i));
    release(50, -130, 60);
    ASSERT_EQ(list->velocity(), -2000.0);
    list->update(0.01);
    EXPECT_DOUBLE_EQ(list->velocity(), -2000.0 + 4009.0 * 0.01);

    // Frames long enough to throw every row past the top edge at once.
    for (int frame = 0; frame < 10; ++frame) {
        list->update(0.1);
        const std::vector<int> rows = indexes();
        ASSERT_FALSE(rows.empty()) << frame;
        for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], rows[i - 1] + 1) << frame;
        EXPECT_LE(list->scroll(), 0.0) << frame;
        EXPECT_GE(list->content_height() + list->scroll(), 100.0) << frame;
    }
}

TEST_F(VListTest, PressOnAMovingListOnlyBrakesIt) {
    fill(100);
    press(50, 50, 0);
    for (int i = 1; i <= 6; ++i) move(50, 50 - 30 * i, u32(10 * i));
    release(50, -130, 60);
    const double v = list->velocity();
    press(50, 50, 100);
    EXPECT_EQ(list->pressed_row(), nullptr);
    list->update(0.01);
    EXPECT_DOUBLE_EQ(list->velocity(), v + (-v * 2 + 9) * 5 * 0.01);
    release(50, 50, 150);
    EXPECT_TRUE(source.selects.empty());
}

TEST_F(VListTest, DragPastTheFirstItemMeetsResistance) {
    struct Case {
        int first_drag;
        double after_ten_more;
    };
    // 25% of the height below the border halves a further drag; 50% stops it.
    // clang-format off
    const Case cases[] = {{25, 30.0},
                          {50, 50.0},
                          {10, 18.0}};
    // clang-format on
    for (const Case& c : cases) {
        fill(10);
        press(50, 10, 0);
        move(50, 10 + c.first_drag, 20);
        EXPECT_DOUBLE_EQ(list->scroll(), c.first_drag);
        move(50, 20 + c.first_drag, 40);
        EXPECT_DOUBLE_EQ(list->scroll(), c.after_ten_more) << c.first_drag;
    }
}

TEST_F(VListTest, SpringsBackAfterAReleasePastTheStart) {
    fill(10);
    press(50, 10, 0);
    move(50, 35, 20);
    release(50, 35, 500);  // slow: no fling
    EXPECT_EQ(list->velocity(), 0.0);
    const double expected[] = {5.0, 0.0, 0.0};
    for (double e : expected) {
        list->update(0.05);
        EXPECT_DOUBLE_EQ(list->scroll(), e);
    }
}

TEST_F(VListTest, DrawsRowsInTheirBandsAndKeepsTheBordersForChildren) {
    list->set_scroll_borders(10, 0);
    source.height = 25;
    fill(3);
    RenderSurface target({100, 100});
    FillFilter clear(0);
    target.apply_filter({0, 0}, {100, 100}, clear);
    list->draw(target, {0, 0});
    const Surface& s = *target.surface();
    EXPECT_EQ(s.row(5)[50], 0);
    EXPECT_EQ(s.row(10)[50], 0x1000);
    EXPECT_EQ(s.row(35)[50], 0x1001);
    EXPECT_EQ(s.row(84)[50], 0x1002);
    EXPECT_EQ(s.row(85)[50], 0);
    EXPECT_EQ(test::pixel_hash(s), 16942802714188081843ull);
}

// A row holding a wrapped text that grows with it is as high as the whole
// text, not the few lines the text needs at least.
TEST_F(VListTest, RowsTakeTheirNaturalHeight) {
    test::FakeFontBackend backend{test::narrow_font()};
    FontHandle font(FontDesc(L"Sans", 12, 1));
    struct TextRows : ListSource {
        std::unique_ptr<VListItem> create_item(VList*, int) override {
            auto row = std::make_unique<TestRow>(10, u16(0x1234));
            auto* text = new TextElement(row.get());
            TextStyle style;
            style.font = *font;
            style.wrap = true;
            style.grow = true;
            text->set_style(style);
            // 9 words of 20 pixels and a blank, in lines 4 pixels high.
            text->set_text(
                L"aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee "
                L"ffffffffff gggggggggg hhhhhhhhhh iiiiiiiiii");
            return row;
        }
        void on_select(VList*, const int&) override {}
        const FontHandle* font = nullptr;
    } rows;
    rows.font = &font;
    // 4 words to a line of 100 (3 lines), one to a line of 30 (9 lines).
    // clang-format off
    const struct { int width, height; } cases[] = {{100, 12},
                                                   {30, 36}};
    // clang-format on
    for (const auto& c : cases) {
        list->set_x(0, c.width);
        list->set_source(&rows);
        fill(2);
        ASSERT_EQ(list->rows().size(), 2u);
        EXPECT_EQ(list->rows()[0]->height(), c.height) << c.width;
        EXPECT_EQ(list->content_height(), 2 * c.height) << c.width;
    }
}

TEST_F(VListTest, GrowingListAsksForItsRows) {
    test::TempDevice device;
    test::LogSwitch log(device);
    log.set(1);
    list->set_grow(true);
    list->set_client_height(200);
    list->set_scroll_borders(5, 7);
    fill(3);
    Measure m;
    list->measure_y(m);
    EXPECT_EQ(m.min, 90 + 12);
    // Laid out by its natural size, the list takes the height it asks for.
    EXPECT_EQ(m.size, 90 + 12);
    EXPECT_NE(log.text().find(L"Desired size=102\n"), std::wstring::npos);
}

}  // namespace
