#pragma once

#include "skin/elements/element_listeners.h"

class Element;
class Form;
class KeyboardListener;
class PropertiesImpl;

// The on-screen phone keypad of the main list: the skin's "KeyboardContainer"
// element with its twelve buttons, told to the screen as typed keys. Not a
// form: it binds into the screen's tree, so its pointers are the tree's and
// stay valid until the screen's next reload, when bind runs again.
class KeyboardContainer : public ButtonListener {
  public:
    // Neither is owned; both outlive the keypad.
    KeyboardContainer(PropertiesImpl* store, KeyboardListener* listener);

    // Finds the keypad and its buttons in the form; kadrum::NodeNotFound for
    // any that is missing.
    void bind(Form* form);
    // Shows the keypad through its visibility animation.
    void show();
    // Nothing when hidden already; otherwise through the animation when
    // animated, at once when not.
    void hide(bool animated);

    // The digit buttons and "#" type their keys; backspace goes on as it is.
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;

    Element* element() const { return keypad_; }
    ButtonElement* digit_button(int digit) const { return digits_[digit]; }
    ButtonElement* backspace_button() const { return backspace_; }
    ButtonElement* hash_button() const { return hash_; }

  private:
    Element* keypad_ = nullptr;  // in the form's tree
    ButtonElement* digits_[10] = {};
    ButtonElement* backspace_ = nullptr;
    ButtonElement* hash_ = nullptr;
    KeyboardListener* listener_;  // not owned
    PropertiesImpl* store_;       // not owned
};
