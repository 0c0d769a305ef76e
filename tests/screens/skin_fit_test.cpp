// Every text of the shipped languages fits the element of our skin that shows
// it, on screens of both densities: laid out at the screen's size, no line is
// wider than its element (the text layout would end it in "...") and no
// wrapped text is higher than its element. Texts that screens fill in from
// files (titles, names) are empty in the skin and not looked at here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "skin/elements/form.h"
#include "skin/elements/image.h"
#include "skin/text_element/text_element.h"
#include "tests/screens/screen_fixture.h"

namespace {

class SkinFit : public test::ScreenFixture {};

void texts_in(Element* e, std::vector<TextElement*>& out) {
    if (auto* t = dynamic_cast<TextElement*>(e))
        out.push_back(t);
    for (Element* child : e->children()) texts_in(child, out);
}

TEST_F(SkinFit, EveryLanguageSkinFitsItsElementAtBothDensities) {
    // Forms at the screen's size; rows at the width of the list that shows
    // them (the menu's list lies 5 pixels in from each side), their own height.
    const struct {
        const wchar_t* node;
        int width, height;
    } nodes[] = {
        {L"FormMain", 240, 320},
        {L"FormRecording", 240, 320},
        {L"FormView", 240, 320},
        {L"FormEdit", 240, 320},
        {L"FormConfirmation", 240, 320},
        {L"FormError", 240, 320},
        {L"QuickRecord", 240, 320},
        {L"About", 240, 320},
        {L"Menu", 240, 320},
        {L"Record", 240, 0},
        {L"HardwareKey", 240, 0},
        {L"AboutElementTop", 240, 0},
        {L"MenuElement", 230, 0},
        {L"MenuElementDisabled", 230, 0},
        {L"MenuElementUnchecked", 230, 0},
        {L"MenuElementUncheckedDisabled", 230, 0},
        {L"MenuElement4Buttons", 230, 0},
        {L"MenuElement4ButtonsDisabled", 230, 0},
    };
    for (const wchar_t* language : {L"english", L"german"}) {
        for (int dpi : {96, 192}) {
            PropertiesImpl store;
            ASSERT_TRUE(store.parse_file(language_file(language)));
            ScreenInfo screen;
            screen.dpi = dpi;
            ASSERT_TRUE(Properties::load_skin(store, L"%app_path%/skins/bin/default.skin", screen));
            const int s = store.shift();
            for (const auto& n : nodes) {
                const std::string where =
                    platform::to_utf8(std::wstring(language) + L" " + n.node) + " at " +
                    std::to_string(dpi) + " dpi: ";
                Form form;
                ASSERT_TRUE(form.load_from_skin(store, n.node)) << where;
                form.set_x(0, n.width << s);
                form.set_y(0, n.height ? n.height << s : form.measured_y().size);
                std::vector<TextElement*> texts;
                texts_in(&form, texts);
                for (TextElement* t : texts) {
                    if (t->text().empty())
                        continue;
                    const std::string text = platform::to_utf8(t->text());
                    if (t->style().wrap)
                        EXPECT_LE(t->content_height(), t->height())
                            << where << "\"" << text << "\"";
                    else
                        EXPECT_LE(t->content_width(), t->width()) << where << "\"" << text << "\"";
                }
            }
        }
    }
}

}  // namespace

namespace {

// The row of About, Help, Minimize and Exit shows each button's icon once, at
// its own size, in the middle of the button, enabled or not.
TEST_F(SkinFit, TheMenuButtonRowShowsEachIconOnceAtItsSize) {
    for (const wchar_t* node : {L"MenuElement4Buttons", L"MenuElement4ButtonsDisabled"}) {
        for (int dpi : {96, 192}) {
            PropertiesImpl store;
            ASSERT_TRUE(store.parse_file(language_file(L"english")));
            ScreenInfo screen;
            screen.dpi = dpi;
            ASSERT_TRUE(Properties::load_skin(store, L"%app_path%/skins/bin/default.skin", screen));
            const int s = store.shift();
            Form form;
            ASSERT_TRUE(form.load_from_skin(store, node));
            form.set_x(0, 230 << s);
            form.set_y(0, form.measured_y().size);
            for (const wchar_t* id : {L"About", L"Help", L"Minimize", L"Exit"}) {
                Element* button = form.find(id);
                ASSERT_NE(button, nullptr);
                int icons = 0;
                for (Element* child : button->children()) {
                    auto* image = dynamic_cast<Image*>(child);
                    if (!image || !child->id().empty())
                        continue;
                    ++icons;
                    EXPECT_EQ(child->width(), 24 << s) << dpi;
                    EXPECT_EQ(child->height(), 24 << s) << dpi;
                    EXPECT_EQ(2 * (child->x() - button->x()) + child->width(), button->width())
                        << dpi;
                }
                EXPECT_EQ(icons, 1);
            }
        }
    }
}

}  // namespace
