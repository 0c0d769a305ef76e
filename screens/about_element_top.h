#pragma once

#include <string>

#include "skin/elements/element_listeners.h"
#include "skin/list/vlist.h"

class AboutContainer;
class ButtonElement;
class TextElement;

// The About view's one row: the program's name, its version line and the
// maker's logo, a button that opens the maker's web address. The address is a
// language text ("DORV_LOGO_URL"), so each language gives its own; only web
// addresses are opened, so a language file cannot make the browser open a
// local file or run anything else.
class AboutElementTop : public VListItem, public ButtonListener {
  public:
    // owner is not owned; its store gives the row's skin node and texts.
    explicit AboutElementTop(AboutContainer* owner);
    ~AboutElementTop() override;

    void update_item(VList* list, const bool& created) override;
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;

    // An address that starts with "http://" or "https://" (in any case).
    static bool is_web_address(const std::wstring& address);

    TextElement* app_text() const { return app_; }
    TextElement* version_text() const { return version_; }
    ButtonElement* logo_button() const { return dorv_; }

  private:
    AboutContainer* owner_;       // not owned
    TextElement* app_ = nullptr;  // children of the tree
    TextElement* version_ = nullptr;
    ButtonElement* dorv_ = nullptr;
};
