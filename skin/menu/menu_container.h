#pragma once

#include <string>
#include <vector>

#include "skin/elements/button_element.h"
#include "skin/elements/element_listeners.h"
#include "skin/elements/form.h"
#include "skin/framework/menu_item.h"
#include "skin/list/vlist.h"
#include "skin/text_element/text_element.h"

// What a popup menu takes from the application and the skin store: building
// a form's tree from a top-level skin node, translating names, showing,
// closing and laying out forms on the application's stack, and the client
// area that the menu's growing list fills (by default none). The screens hand
// their menus the application's host; tests hand them their own.
class MenuHost : public ClientArea {
  public:
    ~MenuHost() override = default;
    std::optional<int> client_height() const override { return std::nullopt; }
    // Replaces the form's children by the tree of the top-level node; false,
    // the form as it was, when the skin has no such node.
    virtual bool load_form(Form& form, const std::wstring& node) = 0;
    virtual std::wstring translate(const std::wstring& key) = 0;
    virtual void show_form(Form* form, bool popup) = 0;
    virtual void close_form(Form* form) = 0;
    // The shown form laid out again to the whole screen.
    virtual void layout_to_screen(Form* form) = 0;
};

// A skinned popup menu: a form with a panel ("panel", whose visibility
// animation pops it up), an optional caption ("caption") and a virtual list
// ("vlist") of the items a MenuProvider gives. Choosing an item asks the
// provider again with its name: more items are the next level, none closes
// the menu. One container serves a whole tree of menus; the screen that owns
// it owns the provider and the host too.
//
// A choice may close the menu from inside the touch handling of the row that
// was tapped (the four-button row's "Exit"); the list keeps such rows until
// its next update, so the row's dispatch never runs on a deleted row.
class MenuContainer : public Form, public ListSource {
  public:
    MenuContainer(int context, MenuHost* host, MenuProvider* provider, std::wstring node_name,
                  std::wstring default_style);
    ~MenuContainer() override;

    // Rebuilds the form from the skin; throws kadrum::NodeNotFound without
    // a "panel" or a list "vlist".
    void reload_skin();
    // Asks the provider for the menu name; open shows the menu as a popup,
    // otherwise it moves the shown menu to another level.
    void show_menu(const std::wstring& name, const std::wstring& caption, bool open);

    void on_select(VList* sender, const int& index) override;
    std::unique_ptr<VListItem> create_item(VList* sender, int index) override;
    // Backspace (also the escape key) going down closes the menu.
    bool on_key(const KeyEvent& e) override;

    int context() const { return context_; }
    MenuHost* host() const { return host_; }
    const std::wstring& default_style() const { return default_style_; }
    const std::vector<MenuItem>& items() const { return items_; }
    VList* vlist() const { return vlist_; }
    Element* panel() const { return panel_; }
    TextElement* caption_text() const { return caption_text_; }

  private:
    int context_;
    MenuHost* host_;  // not owned
    std::wstring node_name_;
    std::wstring default_style_;
    VList* vlist_ = nullptr;               // a descendant
    Element* panel_ = nullptr;             // a descendant
    TextElement* caption_text_ = nullptr;  // a descendant, or null
    MenuProvider* provider_;               // not owned
    std::vector<MenuItem> items_;
};

// The row of one menu item, laid out by the item's style node; the row of
// "Magic4Buttons" carries the buttons "About", "Help", "Minimize" and "Exit",
// whose ids become the chosen names.
class MenuItemView : public VListItem, public ButtonListener {
  public:
    explicit MenuItemView(MenuContainer* owner) : owner_(owner) {}

    // Throws kadrum::NodeNotFoundInSkin when the style is not in the skin.
    void update_item(VList* list, const bool& created) override;
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;

    ButtonElement* about() const { return about_; }
    ButtonElement* help() const { return help_; }
    ButtonElement* minimize() const { return minimize_; }
    ButtonElement* exit() const { return exit_; }

  private:
    MenuContainer* owner_;  // not owned
    ButtonElement* about_ = nullptr;
    ButtonElement* help_ = nullptr;
    ButtonElement* minimize_ = nullptr;
    ButtonElement* exit_ = nullptr;
};
