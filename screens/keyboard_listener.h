#pragma once

#include <string>

class ButtonElement;
struct ButtonEvent;

// The screens' side of the on-screen keypad: a digit or "#" was typed, or
// backspace was pressed. Implemented by the screen that shows the keypad;
// never deleted through this interface.
class KeyboardListener {
  public:
    virtual void on_key(const std::wstring& key) = 0;
    virtual void on_backspace(ButtonElement* sender, const ButtonEvent& e) = 0;

  protected:
    ~KeyboardListener() = default;
};
