#pragma once

#include <memory>
#include <string>

#include "skin/elements/element_listeners.h"
#include "skin/elements/form.h"
#include "skin/store/skin_listener.h"

class ButtonElement;
class VList;

// The About view: the program's name and version and the maker's logo as a
// link, in a list of one row (AboutElementTop) under a back button. The main
// screen embeds it for its whole life; every skin or language change rebuilds
// it from the store, and the list makes the row again. GUI thread only.
class AboutContainer : public SkinListener, public ButtonListener, public ListSource, public Form {
  public:
    // version is the text shown after the translated word "Version".
    AboutContainer(PropertiesImpl* store, const std::wstring& version);
    ~AboutContainer() override;

    void reload_skin(PropertiesImpl& props) override;
    // "back" closes the view.
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;
    // The one row does nothing when chosen.
    void on_select(VList* sender, const int& index) override;
    std::unique_ptr<VListItem> create_item(VList* sender, int index) override;
    // Shows the view full-screen.
    void open();

    const std::wstring& version() const { return version_; }
    // The translation of "skin_ProgramName" at the last reload.
    const std::wstring& program_name() const { return program_name_; }
    Element* about_panel() const { return about_panel_; }
    VList* list() const { return list_; }
    ButtonElement* back_button() const { return back_; }

  private:
    std::wstring version_;
    std::wstring program_name_;
    Element* about_panel_ = nullptr;  // children of the tree
    VList* list_ = nullptr;
    ButtonElement* back_ = nullptr;
};
