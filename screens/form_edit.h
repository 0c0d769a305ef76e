#pragma once

#include <string>

#include "skin/elements/element_listeners.h"
#include "skin/elements/form.h"
#include "skin/store/skin_listener.h"

class ButtonElement;
class EditElement;

// The rename dialog: one edit with OK and Cancel, shown full-screen. OK tells
// the owner, which reads edit()'s text while the dialog is still open.
class FormEdit : public SkinListener, public ButtonListener, public Form {
  public:
    FormEdit(PropertiesImpl* store, ButtonListener* owner);
    ~FormEdit() override;

    void reload_skin(PropertiesImpl& props) override;
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;
    // Puts text into the edit, focused, with all of it selected.
    void set_text(const std::wstring& text);

    EditElement* edit() const { return edit_; }
    ButtonElement* ok_button() const { return btn_ok_; }
    ButtonElement* cancel_button() const { return btn_cancel_; }

  private:
    EditElement* edit_ = nullptr;
    ButtonElement* btn_ok_ = nullptr;
    ButtonElement* btn_cancel_ = nullptr;
    ButtonListener* owner_;  // not owned
};
