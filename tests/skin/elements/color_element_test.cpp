#include "skin/elements/color_element.h"

#include <gtest/gtest.h>

#include "skin/elements/form.h"
#include "skin/render/pixel_reference.h"

namespace {

// The pixel at (x, y) of a 10 x 10 surface of 0x1234 after the form, with a
// 4 x 3 colour element at (2, 5), was rendered.
struct ColorFixture {
    ColorFixture() : target({10, 10}) {
        form.set_visible(true);
        element = new ColorElement(&form);
        element->set_anchors(MIN_SIDE, MIN_SIDE);
        element->set_borders({2, 5}, {0, 0});
        element->set_design_size({4, 3});
        form.set_x(0, 10);
        form.set_y(0, 10);
    }
    u16 pixel(int x, int y) {
        FillFilter fill(0x1234);
        target.apply_filter({0, 0}, {10, 10}, fill);
        form.render(target, {0, 0});
        return target.surface()->row(y)[x];
    }

    Form form;
    ColorElement* element;
    RenderSurface target;
};

TEST(ColorElement, PaintsItsRectangleInRgb565) {
    struct Case {
        Color colour;
        u16 expected;
    };
    // clang-format off
    const Case cases[] = {
        {{255, 128, 64, 255}, 0xFC08},
        {{0, 0, 0, 255}, 0x0000},
        {{255, 255, 255, 0}, 0xFFFF},
        {{7, 3, 7, 255}, 0x0000},
        {{8, 4, 8, 255}, 0x0821},
    };
    // clang-format on
    for (const Case& c : cases) {
        ColorFixture f;
        f.element->set_color(c.colour);
        EXPECT_EQ(f.pixel(2, 5), c.expected);
        EXPECT_EQ(f.pixel(5, 7), c.expected);
        EXPECT_EQ(f.pixel(6, 7), 0x1234);
        EXPECT_EQ(f.pixel(5, 8), 0x1234);
        EXPECT_EQ(f.pixel(1, 5), 0x1234);
    }
}

TEST(ColorElement, NeverGivenAColourItIsTheTransparentKey) {
    ColorFixture f;
    EXPECT_EQ(f.pixel(3, 6), colour_key);
}

TEST(ColorElement, ItsChildrenArePlacedButNotDrawn) {
    ColorFixture f;
    f.element->set_color({0, 0, 0, 255});
    ColorElement* child = new ColorElement(f.element);
    child->set_color({255, 255, 255, 255});
    f.form.set_x(0, 10);
    f.form.set_y(0, 10);
    EXPECT_EQ(f.pixel(3, 6), 0x0000);
    EXPECT_EQ(child->x(), 2);
    EXPECT_EQ(child->width(), 4);
}

}  // namespace
