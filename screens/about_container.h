#pragma once

#include <string>

#include "skin/framework/element_listeners.h"
#include "skin/framework/skin_listener.h"
#include "skin/input/form.h"

// The About view. (Placeholder declaration until the view is built; the
// members below are what the main screen uses.)
class AboutContainer : public SkinListener, public ButtonListener, public ListSource, public Form {
  public:
    AboutContainer(PropertiesImpl* store, const std::wstring& version);
    ~AboutContainer() override;

    void reload_skin(PropertiesImpl& props) override;
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;
    void on_select(VList* sender, const int& index) override;
    std::unique_ptr<VListItem> create_item(VList* sender, int index) override;
    // Shows the view full-screen.
    void open();

  private:
    std::wstring version_;
};
