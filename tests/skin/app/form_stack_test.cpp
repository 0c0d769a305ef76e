#include <gtest/gtest.h>

#include <vector>

#include "skin/app/application.h"
#include "skin/render/fade_filter.h"
#include "skin/render/surface.h"
#include "tests/skin/app/probe_form.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_clock.h"

namespace {

class FormStackTest : public ::testing::Test {
  protected:
    FormStackTest() { frame_.recreate({240, 320}); }
    ~FormStackTest() override {
        for (Element* f : std::vector<Element*>{&a_, &b_, &popup_}) app_.close_form(f);
    }
    u16 pixel(int x, int y) { return frame_.surface()->row(y)[x]; }
    void frame() { app_.draw(frame_); }
    // Runs updates until the transition ends.
    void finish_transition() {
        for (int i = 0; i < 100 && app_.transition(); ++i) app_.update(0.02);
    }
    void animate(test::ProbeForm& f) { f.set_visibility_animation(create_animation(L"scale")); }

    test::TempDevice device_;
    test::RuntimeFolder runtime_;
    test::TestClock clock_;
    Application app_{L"FormStackTest"};
    test::ProbeForm a_{{255, 0, 0, 255}};
    test::ProbeForm b_{{0, 0, 255, 255}};
    // A popup that draws only its top half.
    struct HalfPopup : test::ProbeForm {
        HalfPopup() : ProbeForm({0, 255, 0, 255}) {}
        void draw(RenderSurface& target, const Point& origin) override {
            FillFilter fill(pixel());
            target.apply_filter(origin, {width(), height() / 2}, fill);
        }
    } popup_;
    RenderSurface frame_;
};

TEST_F(FormStackTest, APopupDimsTheScreenBehindItAndBrightensOnClose) {
    app_.show_form(&a_, false);
    frame();
    app_.show_form(&popup_, true);
    EXPECT_FALSE(a_.is_visible());
    ASSERT_FALSE(app_.back().is_empty());  // the snapshot of a
    std::vector<int> levels;
    for (int i = 0; i < 10; ++i) {
        levels.push_back(app_.dim());
        frame();
    }
    EXPECT_EQ(levels, (std::vector<int>{256, 240, 224, 208, 192, 176, 160, 144, 128, 128}));
    EXPECT_FALSE(app_.need_redraw(false) && app_.redraw_forced());
    EXPECT_EQ(pixel(0, 0), popup_.pixel());
    EXPECT_NE(pixel(0, 300), a_.pixel());  // a, dimmed, below the popup
    EXPECT_NE(pixel(0, 300), 0);

    ASSERT_TRUE(app_.close_form(&popup_));
    EXPECT_TRUE(a_.is_visible());
    EXPECT_TRUE(app_.back().is_empty());
    levels.clear();
    for (int i = 0; i < 10; ++i) {
        frame();
        levels.push_back(app_.dim());
    }
    EXPECT_EQ(levels, (std::vector<int>{144, 160, 176, 192, 208, 224, 240, 256, 256, 256}));
    EXPECT_EQ(pixel(0, 300), a_.pixel());
}

TEST_F(FormStackTest, AFullScreenFormOverAnotherReversesMidClose) {
    animate(b_);
    app_.show_form(&a_, false);
    app_.show_form(&b_, false);
    ASSERT_NE(app_.transition(), nullptr);
    finish_transition();
    ASSERT_TRUE(app_.close_form(&b_));
    ASSERT_NE(app_.transition(), nullptr);
    EXPECT_EQ(app_.transition()->direction(), -1);
    app_.update(0.05);
    // Shown again while its closing plays: the same transition turns round.
    const Animation* closing = app_.transition();
    app_.show_form(&b_, false);
    EXPECT_EQ(app_.transition(), closing);
    EXPECT_EQ(app_.transition()->direction(), 1);
    finish_transition();
    frame();
    EXPECT_EQ(app_.forms().size(), 2u);
    EXPECT_EQ(pixel(10, 10), b_.pixel());
}

TEST_F(FormStackTest, ClosingAFormBelowTheTopOnlyRemovesIt) {
    app_.show_form(&a_, false);
    app_.show_form(&b_, false);
    ASSERT_TRUE(app_.close_form(&a_));
    EXPECT_FALSE(a_.is_visible());
    ASSERT_EQ(app_.forms().size(), 1u);
    EXPECT_EQ(app_.forms()[0].form, &b_);
    EXPECT_TRUE(b_.is_visible());
    EXPECT_FALSE(app_.close_form(&a_));  // no longer there
}

TEST_F(FormStackTest, AFullScreenFormClosingOntoAPopupKeepsTheSnapshotBehindIt) {
    animate(b_);
    app_.show_form(&a_, false);
    app_.show_form(&popup_, true);
    app_.show_form(&b_, false);
    finish_transition();
    ASSERT_TRUE(app_.close_form(&b_));
    finish_transition();
    // The popup is drawn over a, not over black.
    ASSERT_FALSE(app_.back().is_empty());
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(pixel(0, 0), popup_.pixel());
    EXPECT_NE(pixel(0, 300), 0);
}

TEST_F(FormStackTest, ShowingAFormOnTheStackNeverPushesItTwice) {
    app_.show_form(&a_, false);
    app_.show_form(&b_, false);
    frame();
    app_.show_form(&b_, false);  // the top: only drawn again
    EXPECT_TRUE(app_.redraw_forced());
    EXPECT_EQ(app_.forms().size(), 2u);
    app_.show_form(&a_, false);  // further down: moved to the top
    ASSERT_EQ(app_.forms().size(), 2u);
    EXPECT_EQ(app_.forms()[0].form, &b_);
    EXPECT_EQ(app_.forms()[1].form, &a_);
    EXPECT_TRUE(a_.is_visible());
    EXPECT_FALSE(b_.is_visible());
}

TEST_F(FormStackTest, AnEmptyStackTakesInputAndDrawsTheBackground) {
    TouchEvent touch;
    EXPECT_TRUE(app_.on_touch(touch));
    EXPECT_TRUE(app_.on_key(KeyEvent{}));
    EXPECT_TRUE(app_.on_char(L"x"));
    frame();
    EXPECT_EQ(pixel(5, 5), 0);
}

}  // namespace
