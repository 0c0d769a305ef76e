#pragma once

#include "skin/elements/element_listeners.h"
#include "skin/elements/form.h"
#include "skin/store/skin_listener.h"

class ButtonElement;
class TextElement;

// The click handling of the dialogs with OK and Cancel: a sender that is
// neither is ignored; OK first calls the owner's on_click with the same sender
// and event (the dialog is still open and on top), then either closes the
// dialog. The owner must not delete the dialog from its handler: the dialog's
// form is still dispatching the touch (a rebuild waits a frame, as
// ReloadSkinForm does).
void answer_dialog(Form* dialog, ButtonElement* ok, ButtonElement* cancel, ButtonListener* owner,
                   ButtonElement* sender, const ButtonEvent& e);

// A yes/no question over the screen that asks it. OK tells the owner (with
// the dialog still open) and closes; Cancel only closes.
class FormConfirmation : public SkinListener, public ButtonListener, public Form {
  public:
    FormConfirmation(PropertiesImpl* store, ButtonListener* owner);
    ~FormConfirmation() override;

    void reload_skin(PropertiesImpl& props) override;
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;

    TextElement* text() const { return text_; }
    ButtonElement* ok_button() const { return btn_ok_; }
    ButtonElement* cancel_button() const { return btn_cancel_; }

  private:
    TextElement* text_ = nullptr;
    ButtonElement* btn_ok_ = nullptr;
    ButtonElement* btn_cancel_ = nullptr;
    ButtonListener* owner_;  // not owned
};
