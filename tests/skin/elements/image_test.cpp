#include "skin/elements/image.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/elements/form.h"

namespace {

Picture picture_of(int width, int height, u16 colour) {
    std::unique_ptr<Surface> s = Surface::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s->row(y)[x] = colour;
    return Picture(std::move(s), nullptr);
}

TEST(Image, AlphaChoosesTheOperator) {
    struct Case {
        int alpha;
        int shared;  // -1: the plain copy
    };
    // clang-format off
    const Case cases[] = {{-1, -1},
                          {0, 0},
                          {63, 0},
                          {64, 1},
                          {130, 2},
                          {255, 3},
                          {300, 4},
                          {-5, 0}};
    // clang-format on
    for (const Case& c : cases) {
        Form form;
        Image* image = new Image(&form);
        EXPECT_EQ(image->op(), nullptr);
        image->set_alpha(c.alpha);
        if (c.shared < 0) {
            EXPECT_NE(dynamic_cast<PixelOpCopy*>(image->op()), nullptr) << c.alpha;
        } else {
            auto* alpha = dynamic_cast<PixelOpAlpha*>(image->op());
            ASSERT_NE(alpha, nullptr) << c.alpha;
            EXPECT_EQ(alpha->target(), &shared_alpha_op(c.shared)) << c.alpha;
        }
    }
}

TEST(Image, GrowKeepsTheWholePictureInBothMeasures) {
    for (bool grow : {false, true}) {
        Form form;
        Image* image = new Image(&form);
        image->set_design_size({3, 2});
        image->set_grow(grow);
        image->set_picture(picture_of(7, 5, 0x07E0));
        const Measure x = image->measured_x();
        const Measure y = image->measured_y();
        EXPECT_EQ(x.size, grow ? 7 : 3);
        EXPECT_EQ(x.min, grow ? 7 : 3);
        EXPECT_EQ(y.size, grow ? 5 : 2);
        EXPECT_EQ(y.min, grow ? 5 : 2);
    }
}

TEST(Image, ANewPictureRedrawsAndAGrowingOneLaysOutAgain) {
    for (bool grow : {false, true}) {
        Form form;
        form.set_visible(true);
        Image* image = new Image(&form);
        image->set_grow(grow);
        const Picture p = picture_of(4, 4, 0x001F);
        image->set_picture(p);
        form.set_x(0, 8);
        form.set_y(0, 8);
        RenderSurface target({8, 8});
        form.render(target, {0, 0});
        ASSERT_FALSE(form.is_dirty());
        image->set_picture(p);  // the same picture: nothing
        EXPECT_FALSE(form.is_dirty());
        EXPECT_FALSE(form.is_layout_pending());
        image->set_picture(picture_of(4, 4, 0x001F));  // another bitmap
        EXPECT_EQ(form.is_dirty(), !grow);
        EXPECT_EQ(form.is_layout_pending(), grow);
    }
}

TEST(Image, DrawsThePictureOverItsRectangleButNotItsChildren) {
    Form form;
    form.set_visible(true);
    Image* image = new Image(&form);
    image->set_anchors(MIN_SIDE, MIN_SIDE);
    image->set_borders({1, 1}, {0, 0});
    image->set_design_size({4, 3});
    image->set_alpha(-1);
    image->set_picture(picture_of(2, 2, 0x001F));
    Image* child = new Image(image);
    child->set_alpha(-1);
    child->set_picture(picture_of(1, 1, 0xFFFF));
    form.set_x(0, 6);
    form.set_y(0, 6);
    RenderSurface target({6, 6});
    FillFilter black(0);
    target.apply_filter({0, 0}, {6, 6}, black);
    form.render(target, {0, 0});
    int blue = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const u16 p = target.surface()->row(y)[x];
            const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
            EXPECT_EQ(p, inside ? 0x001F : 0) << x << "," << y;
            blue += p == 0x001F;
        }
    EXPECT_EQ(blue, 12);
}

TEST(Image, NeverGivenAnOperatorItDrawsNothing) {
    Form form;
    form.set_visible(true);
    Image* image = new Image(&form);
    image->set_picture(picture_of(2, 2, 0x001F));
    form.set_x(0, 4);
    form.set_y(0, 4);
    RenderSurface target({4, 4});
    FillFilter black(0);
    target.apply_filter({0, 0}, {4, 4}, black);
    form.render(target, {0, 0});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(target.surface()->row(y)[x], 0);
}

}  // namespace
