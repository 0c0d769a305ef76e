#pragma once

#include "skin/framework/element_listeners.h"
#include "skin/framework/skin_listener.h"
#include "skin/input/form.h"

// The popup that binds a hardware key to quick recording. (Placeholder
// declaration until the form is built; the members below are what the main
// screen uses.)
class QuickRecord : public SkinListener, public ButtonListener, public ListSource, public Form {
  public:
    explicit QuickRecord(PropertiesImpl* store);
    ~QuickRecord() override;

    void reload_skin(PropertiesImpl& props) override;
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;
    void on_select(VList* sender, const int& index) override;
    std::unique_ptr<VListItem> create_item(VList* sender, int index) override;
    // Enumerates the device's keys afresh, just before the form is shown.
    void load_keys();
};
