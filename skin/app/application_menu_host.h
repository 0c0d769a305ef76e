#pragma once

#include "skin/menu/menu_container.h"

class PropertiesImpl;

// The menus' host in the program: forms are built from the screens' store
// and shown on the application's stack.
class ApplicationMenuHost : public MenuHost {
  public:
    // store is not owned and must outlive the host.
    explicit ApplicationMenuHost(PropertiesImpl* store) : store_(store) {}

    bool load_form(Form& form, const std::wstring& node) override;
    std::wstring translate(const std::wstring& key) override;
    void show_form(Form* form, bool popup) override;
    void close_form(Form* form) override;
    void layout_to_screen(Form* form) override;
    // The running application's client area.
    std::optional<int> client_height() const override;

  private:
    PropertiesImpl* store_;
};
