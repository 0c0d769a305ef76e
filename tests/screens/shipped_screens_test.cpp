// The screens' nodes as the running program builds them: every top-level node
// a screen loads from the built skins becomes an element tree through the
// element factory, is laid out and drawn at both screen densities, and holds
// each child the screen binds, found the way the screen finds it and of the
// element class it is used as. A skin that lacks one fails here, not in the
// program. (The store's own test checks the same names in the skin's nodes.)
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "skin/edit/edit_element.h"
#include "skin/elements/button_element.h"
#include "skin/elements/form.h"
#include "skin/elements/image.h"
#include "skin/elements/progress_bar.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/list/vlist.h"
#include "skin/render/render_surface.h"
#include "skin/store/properties_impl.h"
#include "skin/text_element/text_element.h"
#include "tests/screens/screen_fixture.h"
#include "tests/skin/store/screen_nodes.h"

namespace {

template <class T>
bool is(Element* e) {
    return dynamic_cast<T*>(e) != nullptr;
}

// The class a screen takes a child of that skin type as.
std::function<bool(Element*)> class_of(const std::wstring& type) {
    if (type == L"button")
        return is<ButtonElement>;
    if (type == L"text")
        return is<TextElement>;
    if (type == L"edit")
        return is<EditElement>;
    if (type == L"vlist")
        return is<VList>;
    if (type == L"progress")
        return is<ProgressBar>;
    if (type == L"image")
        return is<Image>;
    return nullptr;
}

class ShippedScreens : public test::ScreenFixture {
  protected:
    // The form built from the node, laid out at the screen's size and drawn
    // once; false (with the skin exception named) when it does not build.
    bool build(Form& form, PropertiesImpl& store, const std::wstring& node, const Point& screen) {
        const std::string name = platform::to_utf8(node);
        bool loaded = false;
        const bool clean = run_catching_skin_exceptions("ShippedScreens", [&] {
            loaded = form.load_from_skin(store, node);
            if (!loaded)
                return;
            form.set_visible(true);
            form.set_x(0, screen.x);
            form.set_y(0, screen.y);
            form.update(0.02);
            RenderSurface target;
            target.recreate(screen);
            form.render(target, {0, 0});
        });
        EXPECT_TRUE(clean) << name << " raised a skin exception (see the log)";
        EXPECT_TRUE(loaded) << "the skin lacks " << name;
        return clean && loaded;
    }
};

TEST_F(ShippedScreens, EveryScreenNodeBuildsWithTheChildrenItsScreenBinds) {
    struct Density {
        int dpi;
        Point screen;
    };
    // clang-format off
    for (const Density density : {Density{96, {240, 320}},
                                  Density{192, {480, 640}}}) {
        // clang-format on
        ScreenInfo info;
        info.dpi = density.dpi;
        PropertiesImpl store(L"%app_path%/skins/bin/default.skin", info);
        ASSERT_TRUE(store.is_valid());
        ASSERT_EQ(store.shift(), density.dpi >= 192 ? 1 : 0);
        for (const test::ScreenNode& screen : test::screen_nodes()) {
            const std::string name =
                platform::to_utf8(screen.node) + " at " + std::to_string(density.dpi) + " dpi";
            Form form;
            if (!build(form, store, screen.node, density.screen))
                continue;
            Element* within = &form;
            if (screen.inside) {
                within = form.find(screen.inside);
                ASSERT_NE(within, nullptr) << name << " lacks " << platform::to_utf8(screen.inside);
            }
            for (const test::Bound& child : screen.children) {
                const std::string id = platform::to_utf8(child.id);
                Element* found = within->find(child.id);
                ASSERT_NE(found, nullptr) << name << " lacks " << id;
                if (!child.type)
                    continue;
                const auto fits = class_of(child.type);
                ASSERT_TRUE(fits) << "no class for the type " << platform::to_utf8(child.type);
                EXPECT_TRUE(fits(found))
                    << name << ": " << id << " is not a " << platform::to_utf8(child.type);
                // Whatever the screen binds lies inside the screen.
                EXPECT_GE(found->x(), 0) << name << " " << id;
                EXPECT_LE(found->x() + found->width(), density.screen.x) << name << " " << id;
            }
        }
    }
}

// The nodes the screens only read values from load as forms too, so that a
// typing mistake in one of them (a child of an unknown type) shows here.
TEST_F(ShippedScreens, TheValueNodesAndTheSplashBuild) {
    std::vector<std::wstring> nodes = {L"filtered_color", L"icon_color"};
    for (const wchar_t* icon : test::kStorageIcons) nodes.push_back(icon);
    for (const std::wstring& node : nodes) {
        Form form;
        build(form, store_, node, {240, 320});
    }
    PropertiesImpl splash(L"%app_path%/skins/bin/splash.skin", ScreenInfo());
    ASSERT_TRUE(splash.is_valid());
    Form form;
    build(form, splash, L"FormSplash", {240, 320});
}

}  // namespace
