#include "skin/elements/progress_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "skin/elements/form.h"

namespace {

// A bar over x 10..109, y 0..19 of a form, with a "#line" child.
struct BarFixture {
    BarFixture(int anchor_x, int anchor_y, Point bmin, Point bmax) {
        form.set_visible(true);
        bar = new ProgressBar(&form);
        bar->set_anchors(MIN_SIDE, MIN_SIDE);
        bar->set_borders({10, 0}, {0, 0});
        bar->set_design_size({100, 20});
        line = new Element(bar);
        line->set_id(L"#line");
        line->set_anchors(anchor_x, anchor_y);
        line->set_borders(bmin, bmax);
        other = new Element(bar);
        bar->find_line();
        place();
    }
    void place() {
        form.set_x(0, 200);
        form.set_y(0, 50);
    }

    Form form;
    ProgressBar* bar;
    Element* line;
    Element* other;
};

TEST(ProgressBar, TheLineCoversTheValuesShareByItsAnchor) {
    struct Case {
        const char* name;
        int anchor;
        Point bmin, bmax;
        double value;
        int x, width;  // of the line
    };
    const Case cases[] = {
        {"MIN_SIDE half", MIN_SIDE, {2, 0}, {2, 0}, 0.5, 12, 49},
        {"MIN_SIDE full", MIN_SIDE, {2, 0}, {2, 0}, 1.0, 12, 98},
        {"MIN_SIDE nothing", MIN_SIDE, {2, 0}, {2, 0}, 0.0, 12, 0},
        {"MIN_SIDE below one pixel", MIN_SIDE, {2, 0}, {2, 0}, 0.005, 12, 0},
        {"MAX_SIDE half", MAX_SIDE, {2, 0}, {3, 0}, 0.5, 10 + 100 - 48 - 3, 48},
        {"CENTER half", CENTER, {2, 0}, {2, 0}, 0.5, 10 + 2 + 48 - 24, 48},
        {"BOTH_SIDE ignores the value", BOTH_SIDE, {2, 0}, {2, 0}, 0.25, 12, 96},
        {"borders wider than the bar", MIN_SIDE, {150, 0}, {0, 0}, 1.0, 160, 0},
    };
    for (const Case& c : cases) {
        BarFixture f(c.anchor, BOTH_SIDE, c.bmin, c.bmax);
        f.bar->set_value(c.value);
        f.place();
        EXPECT_EQ(f.line->x(), c.x) << c.name;
        EXPECT_EQ(f.line->width(), c.width) << c.name;
        // BOTH_SIDE on y fills the height whatever the value.
        EXPECT_EQ(f.line->height(), 20) << c.name;
        // Other children are placed as anywhere.
        EXPECT_EQ(f.other->width(), f.bar->width()) << c.name;
    }
}

TEST(ProgressBar, TheValueShowsOnEitherAxis) {
    BarFixture f(BOTH_SIDE, MAX_SIDE, {0, 0}, {0, 0});
    f.bar->set_value(0.25);
    f.place();
    EXPECT_EQ(f.line->width(), 100);
    EXPECT_EQ(f.line->height(), 5);
    EXPECT_EQ(f.line->y(), 15);
}

TEST(ProgressBar, ValuesAreClampedAndNaNIsNothing) {
    struct Case {
        double in, stored;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // clang-format off
    const Case cases[] = {{0.5, 0.5},
                          {1.7, 1.0},
                          {-3, 0.0},
                          {nan, 0.0},
                          {inf, 1.0},
                          {-inf, 0.0}};
    // clang-format on
    for (const Case& c : cases) {
        BarFixture f(MIN_SIDE, BOTH_SIDE, {0, 0}, {0, 0});
        f.bar->set_value(0.3);
        f.bar->set_value(c.in);
        EXPECT_EQ(f.bar->value(), c.stored) << c.in;
        f.place();
        EXPECT_EQ(f.line->width(), int(100 * c.stored)) << c.in;
    }
}

TEST(ProgressBar, TheSameValueAgainLaysNothingOut) {
    BarFixture f(MIN_SIDE, BOTH_SIDE, {0, 0}, {0, 0});
    f.bar->set_value(0.4);
    f.place();
    ASSERT_FALSE(f.form.is_layout_pending());
    f.bar->set_value(0.4);
    f.bar->set_value(std::nan(""));
    f.bar->set_value(std::nan(""));
    EXPECT_TRUE(f.form.is_layout_pending());  // 0.4 -> 0 once
    f.place();
    f.bar->set_value(0.0);
    EXPECT_FALSE(f.form.is_layout_pending());
}

TEST(ProgressBar, ValueAtAPoint) {
    BarFixture f(MIN_SIDE, BOTH_SIDE, {0, 0}, {0, 0});
    EXPECT_DOUBLE_EQ(f.bar->value_at({60, 99}), 0.5);
    EXPECT_DOUBLE_EQ(f.bar->value_at({0, 0}), -0.1);
    EXPECT_DOUBLE_EQ(f.bar->value_at({160, 0}), 1.5);
    f.bar->set_design_size({0, 20});
    f.place();
    EXPECT_EQ(f.bar->value_at({60, 0}), 0.0);
}

TEST(ProgressBar, WithoutALineItIsAPlainContainer) {
    Form form;
    ProgressBar* bar = new ProgressBar(&form);
    bar->find_line();
    EXPECT_EQ(bar->line(), nullptr);
    bar->set_value(0.7);
    form.set_x(0, 10);
    form.set_y(0, 10);
    EXPECT_EQ(bar->width(), 10);
}

}  // namespace
