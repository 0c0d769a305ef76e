#include "skin/menu/menu_container.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "skin/framework/skin_exceptions.h"
#include "skin/input/key_code.h"

namespace {

// Remembers the text the row gave its "#text".
class TextProbe : public Element {
  public:
    explicit TextProbe(Element* parent) : Element(parent) { set_id(L"#text"); }
    void set_text_of(const std::wstring& id, const std::wstring& t) override {
        if (id == this->id())
            text = t;
    }
    std::wstring text;
};

Element* child(Element* parent, const std::wstring& id) {
    Element* e = new Element(parent);
    e->set_id(id);
    return e;
}

// A skin of builders by node name, an application stack of one popup, and a
// dictionary that brackets what it translates.
class TestHost : public MenuHost {
  public:
    TestHost() {
        nodes[L"menu"] = [](Form& f) {
            child(&f, L"panel");
            TextElement* caption = new TextElement(&f);
            caption->set_id(L"caption");
            VList* list = new VList(&f);
            list->set_id(L"vlist");
            list->set_x(0, 100);
            list->set_y(0, 100);
        };
        auto row = [](bool disabled) {
            return [disabled](Form& f) {
                f.set_design_size({0, 20});
                new TextProbe(&f);
                child(&f, L"separator");
                child(&f, L"checked");
                if (disabled)
                    child(&f, L"greyed");
            };
        };
        nodes[L"row"] = row(false);
        nodes[L"rowDisabled"] = row(true);
        nodes[L"buttons"] = [](Form& f) {
            f.set_design_size({0, 20});
            const wchar_t* names[] = {L"About", L"Help", L"Minimize", L"Exit"};
            for (int i = 0; i < 4; ++i) {
                ButtonElement* b = new ButtonElement(&f);
                b->set_id(names[i]);
                b->set_text(std::wstring(names[i]) + L" button");
                b->set_anchors(MIN_SIDE, BOTH_SIDE);
                b->set_borders({25 * i, 0}, {0, 0});
                b->set_design_size({25, 20});
            }
        };
    }
    bool load_form(Form& form, const std::wstring& node) override {
        auto it = nodes.find(node);
        if (it == nodes.end())
            return false;
        while (!form.children().empty()) delete form.children().back();
        it->second(form);
        return true;
    }
    std::wstring translate(const std::wstring& key) override { return L"[" + key + L"]"; }
    void show_form(Form* form, bool popup) override {
        // Laid out to the whole screen, as the application does.
        form->set_x(0, 100);
        form->set_y(0, 100);
        shown = form;
        popups += popup;
    }
    void close_form(Form* form) override {
        if (shown == form)
            shown = nullptr;
        ++closes;
    }
    void layout_to_screen(Form*) override { ++layouts; }
    std::optional<int> client_height() const override { return client; }

    std::map<std::wstring, std::function<void(Form&)>> nodes;
    Form* shown = nullptr;
    int popups = 0;
    int closes = 0;
    int layouts = 0;
    std::optional<int> client;  // none: no application runs
};

// Menus by name; every call is recorded.
class Provider : public MenuProvider {
  public:
    void on_menu(int context, const std::wstring& name, std::wstring& caption,
                 std::vector<MenuItem>& items) override {
        calls.push_back({context, name, caption});
        auto it = menus.find(name);
        if (it != menus.end())
            items = it->second;
        if (name == L"Rename")
            caption = L"New caption";
    }
    struct Call {
        int context;
        std::wstring name;
        std::wstring caption;
    };
    std::map<std::wstring, std::vector<MenuItem>> menus;
    std::vector<Call> calls;
};

MenuItem item(const wchar_t* name, const wchar_t* caption = L"") {
    MenuItem i(name, caption);
    i.style = L"row";
    return i;
}

class MenuContainerTest : public ::testing::Test {
  protected:
    MenuContainerTest() {
        provider.menus[L"Main"] = {item(L"Settings"), item(L"Quality", L"MP3 quality")};
        provider.menus[L"Settings"] = {item(L"AutoRecord"), item(L"Speaker")};
        provider.menus[L"Speaker"] = provider.menus[L"Settings"];
        provider.menus[L"Speaker"][1].checked = true;
        menu = std::make_unique<MenuContainer>(7, &host, &provider, L"menu", L"row");
    }
    // The menu's list filled, as the next frame would.
    void frame() { menu->vlist()->update(0.01); }
    MenuItemView* row(size_t i) const {
        return static_cast<MenuItemView*>(menu->vlist()->rows()[i]);
    }
    std::wstring row_text(size_t i) const {
        return static_cast<TextProbe*>(row(i)->find(L"#text"))->text;
    }
    void tap(int x, int y) {
        menu->vlist()->on_touch({x, y, 0, true, false});
        menu->vlist()->on_touch({x, y, 50, false, false});
    }

    TestHost host;
    Provider provider;
    std::unique_ptr<MenuContainer> menu;
};

TEST_F(MenuContainerTest, OpensAsAPopupWithTheProvidersItems) {
    menu->show_menu(L"Main", L"", true);
    EXPECT_EQ(host.shown, menu.get());
    EXPECT_EQ(host.popups, 1);
    ASSERT_EQ(provider.calls.size(), 1u);
    EXPECT_EQ(provider.calls[0].context, 7);
    EXPECT_EQ(provider.calls[0].caption, L"[Main]");
    EXPECT_EQ(menu->caption_text()->text(), L"[Main]");
    EXPECT_TRUE(menu->panel()->is_visible());
    frame();
    ASSERT_EQ(menu->vlist()->rows().size(), 2u);
    EXPECT_EQ(row_text(0), L"[Settings]");   // no caption: the translated name
    EXPECT_EQ(row_text(1), L"MP3 quality");  // a caption as it stands

    // The provider may change the caption.
    provider.menus[L"Rename"] = {item(L"A")};
    menu->show_menu(L"Rename", L"Old", true);
    EXPECT_EQ(menu->caption_text()->text(), L"New caption");
}

// A growing menu list is bounded by the client area its host gives, asked
// anew on every frame so that it follows a change of the display.
TEST_F(MenuContainerTest, AGrowingListFillsTheHostsClientArea) {
    for (int i = 0; i < 20; ++i) provider.menus[L"Long"].push_back(item(L"Entry"));
    menu->vlist()->set_grow(true);
    menu->show_menu(L"Long", L"", true);
    host.client = 45;
    frame();
    const size_t low = menu->vlist()->rows().size();
    EXPECT_GE(low, 3u);
    host.client = 200;
    frame();
    EXPECT_GT(menu->vlist()->rows().size(), low);
}

TEST_F(MenuContainerTest, ChoosingMovesToTheNextLevelOrUpdatesInPlace) {
    menu->show_menu(L"Main", L"", true);
    frame();
    tap(50, 10);  // "Settings"
    EXPECT_EQ(provider.calls.back().name, L"Settings");
    EXPECT_EQ(host.layouts, 1);  // another level: laid out, not opened again
    EXPECT_EQ(host.popups, 1);
    frame();
    VListItem* speaker = row(1);
    EXPECT_FALSE(speaker->find(L"checked")->is_visible());

    tap(50, 30);  // "Speaker": the same names with a check mark
    EXPECT_EQ(host.layouts, 1);
    EXPECT_EQ(row(1), speaker);  // in place
    EXPECT_TRUE(speaker->find(L"checked")->is_visible());
    EXPECT_TRUE(menu->panel()->is_visible());
}

TEST_F(MenuContainerTest, AnEmptyAnswerClosesTheMenu) {
    menu->show_menu(L"Nothing", L"", true);
    EXPECT_EQ(host.shown, nullptr);
    EXPECT_EQ(host.popups, 0);
    EXPECT_EQ(host.closes, 1);

    menu->show_menu(L"Main", L"", true);
    frame();
    tap(50, 30);  // "Quality" has no submenu: its action ran, the menu closes
    EXPECT_EQ(provider.calls.back().name, L"Quality");
    EXPECT_EQ(provider.calls.back().caption, L"MP3 quality");
    EXPECT_EQ(host.shown, nullptr);
}

TEST_F(MenuContainerTest, DisabledItemTakesItsStyleAndIgnoresTaps) {
    MenuItem off = item(L"Move");
    off.enabled = false;
    provider.menus[L"Main"] = {off};
    menu->show_menu(L"Main", L"", true);
    frame();
    EXPECT_NE(row(0)->find(L"greyed"), nullptr);
    tap(50, 10);
    EXPECT_EQ(provider.calls.size(), 1u);
    EXPECT_EQ(host.shown, menu.get());

    // A style the skin lacks is a skin failure naming it.
    MenuItem odd = item(L"Odd");
    odd.style = L"fancy";
    odd.enabled = false;
    provider.menus[L"Main"] = {odd};
    menu->show_menu(L"Main", L"", true);
    try {
        frame();
        FAIL();
    } catch (const kadrum::NodeNotFoundInSkin& e) {
        EXPECT_EQ(e.node, L"fancyDisabled");
    }
}

TEST_F(MenuContainerTest, FourButtonRowClosesFromInsideItsOwnTap) {
    MenuItem buttons(L"Magic4Buttons", L"");
    buttons.style = L"buttons";
    provider.menus[L"Main"] = {item(L"Settings"), buttons};
    menu->show_menu(L"Main", L"", true);
    frame();
    MenuItemView* four = row(1);
    ASSERT_NE(four->minimize(), nullptr);
    ASSERT_NE(four->exit(), nullptr);

    tap(60, 30);  // "Minimize"
    EXPECT_EQ(provider.calls.back().name, L"Minimize");
    EXPECT_EQ(provider.calls.back().caption, L"Minimize button");
    EXPECT_EQ(host.shown, nullptr);
    EXPECT_TRUE(menu->vlist()->rows().empty());
    EXPECT_EQ(menu->vlist()->parked_rows(), 2u);  // the pressed row among them, still alive
    frame();
    EXPECT_EQ(menu->vlist()->parked_rows(), 0u);

    menu->show_menu(L"Main", L"", true);
    frame();
    tap(90, 30);
    EXPECT_EQ(provider.calls.back().name, L"Exit");
}

TEST_F(MenuContainerTest, BackspaceClosesEvenWhileThePanelOpens) {
    menu->panel()->set_visibility_animation(create_animation(L"pop"));
    menu->show_menu(L"Main", L"", true);
    ASSERT_TRUE(menu->panel()->visibility_animation()->is_running());
    menu->update(0.01);
    EXPECT_TRUE(menu->on_key({KEY_BACKSPACE, true, true}));
    EXPECT_EQ(host.shown, nullptr);
    EXPECT_FALSE(menu->on_key({KEY_BACKSPACE, false, true}));
    EXPECT_FALSE(menu->on_key({KEY_ENTER, true, true}));
}

TEST_F(MenuContainerTest, SkinWithoutPanelOrListFails) {
    for (const wchar_t* missing : {L"panel", L"vlist"}) {
        host.nodes[L"bare"] = [missing](Form& f) {
            if (std::wstring(missing) != L"panel")
                child(&f, L"panel");
            // A list's id on an element of another type counts as missing.
            child(&f, L"vlist");
        };
        try {
            MenuContainer bad(1, &host, &provider, L"bare", L"row");
            FAIL() << missing;
        } catch (const kadrum::NodeNotFound& e) {
            EXPECT_EQ(e.child_id, missing);
        }
    }
}

}  // namespace
