#pragma once

#include "skin/elements/element_listeners.h"
#include "skin/elements/form.h"
#include "skin/store/skin_listener.h"

class ButtonElement;
class TextElement;

// A message with one Close button, shown as a popup.
class FormError : public SkinListener, public ButtonListener, public Form {
  public:
    explicit FormError(PropertiesImpl* store);
    ~FormError() override;

    void reload_skin(PropertiesImpl& props) override;
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;

    TextElement* text() const { return text_; }
    ButtonElement* close_button() const { return btn_close_; }

  private:
    TextElement* text_ = nullptr;
    ButtonElement* btn_close_ = nullptr;
};
