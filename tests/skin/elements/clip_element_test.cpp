#include "skin/elements/clip_element.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/elements/color_element.h"
#include "skin/elements/form.h"

namespace {

// How many pixels of a 10 x 10 surface a 6 x 6 white square, placed by a
// 3 x 3 container at (1, 1) that lets it overflow, paints.
template <typename Container>
int painted() {
    Form form;
    form.set_visible(true);
    Element* container = new Container(&form);
    container->set_anchors(MIN_SIDE, MIN_SIDE);
    container->set_borders({1, 1}, {0, 0});
    container->set_design_size({3, 3});
    ColorElement* square = new ColorElement(container);
    square->set_anchors(MIN_SIDE_NO_SIZE, MIN_SIDE_NO_SIZE);
    square->set_design_size({6, 6});
    square->set_color({255, 255, 255, 255});
    form.set_x(0, 10);
    form.set_y(0, 10);
    // The container's measure grows with the square only along its own
    // rectangle: NO_SIZE children do not widen it.
    EXPECT_EQ(container->width(), 3);
    EXPECT_EQ(square->width(), 6);

    RenderSurface target({10, 10});
    FillFilter black(0);
    target.apply_filter({0, 0}, {10, 10}, black);
    form.render(target, {0, 0});
    int count = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) count += target.surface()->row(y)[x] == 0xFFFF;
    EXPECT_EQ(target.clip_depth(), 0);
    EXPECT_EQ(target.clip_max(), (Point{10, 10}));
    return count;
}

TEST(ClipElement, CutsItsChildrenToItsRectangleAndRestoresTheClip) {
    EXPECT_EQ(painted<Element>(), 36);
    EXPECT_EQ(painted<ClipElement>(), 9);
}

}  // namespace
