#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "screens/screen_support.h"
#include "skin/elements/button_element.h"
#include "skin/input/form.h"
#include "tests/screens/screen_fixture.h"

namespace {

struct Clicks : ButtonListener {
    void on_click(ButtonElement* sender, const ButtonEvent&) override { senders.push_back(sender); }
    std::vector<ButtonElement*> senders;
};

using ScreenFixtureTest = test::ScreenFixture;

// The fixture's own paths: a form from the built skin, shown as a popup, takes
// a tap on its button through the window's queue.
TEST_F(ScreenFixtureTest, ATapOnAShownFormsButtonClicksIt) {
    Form form;
    ASSERT_TRUE(form.load_from_skin(store_, L"FormError"));
    Clicks clicks;
    ButtonElement* close = nullptr;
    bind_button(close, &form, L"btnClose", &clicks);
    app_.show_form(&form, true);
    EXPECT_EQ(top_form(), &form);
    EXPECT_TRUE(top_is_popup());
    ASSERT_TRUE(tap(L"btnClose"));
    EXPECT_EQ(clicks.senders, std::vector<ButtonElement*>{close});
    run_frames(3);
    app_.close_form(&form);
    EXPECT_TRUE(stack().empty());
}

TEST_F(ScreenFixtureTest, DiscardingAScreenTakesItOffTheStackWhereverItIs) {
    auto below = std::make_unique<Form>();
    auto top = std::make_unique<Form>();
    Form other;
    app_.show_form(below.get(), false);
    app_.show_form(&other, false);
    app_.show_form(top.get(), true);
    discard_screen(below);
    EXPECT_EQ(below, nullptr);
    EXPECT_EQ(stack(), (std::vector<Element*>{&other, top.get()}));
    discard_screen(top);
    EXPECT_EQ(stack(), std::vector<Element*>{&other});
    run_frames(2);  // nothing left refers to the deleted forms
    std::unique_ptr<Form> none;
    discard_screen(none);
    app_.close_form(&other);
}

TEST(DiscardScreen, WithoutAnApplicationOnlyDeletes) {
    ASSERT_EQ(Application::instance(), nullptr);
    auto form = std::make_unique<Form>();
    discard_screen(form);
    EXPECT_EQ(form, nullptr);
}

}  // namespace
