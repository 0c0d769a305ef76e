#include "screens/keyboard_container.h"

#include <string>

#include "screens/keyboard_listener.h"
#include "skin/elements/button_element.h"
#include "skin/elements/form.h"
#include "skin/framework/skin_exceptions.h"

KeyboardContainer::KeyboardContainer(PropertiesImpl* store, KeyboardListener* listener)
    : listener_(listener), store_(store) {}

void KeyboardContainer::bind(Form* form) {
    Element* keypad = form->find(L"KeyboardContainer");
    if (!keypad)
        throw kadrum::NodeNotFound{form->id(), L"KeyboardContainer"};
    keypad->set_listener(this);
    keypad_ = keypad;
    for (int digit = 0; digit < 10; ++digit)
        bind_button(digits_[digit], keypad_, L"button" + std::to_wstring(digit), this);
    bind_button(backspace_, keypad_, L"button_backspace", this);
    bind_button(hash_, keypad_, L"button_hash", this);
}

void KeyboardContainer::show() {
    if (keypad_)
        keypad_->show(true);
}

void KeyboardContainer::hide(bool animated) {
    if (!keypad_ || !keypad_->is_visible())
        return;
    if (animated)
        keypad_->show(false);
    else
        keypad_->set_visible(false);
}

void KeyboardContainer::on_click(ButtonElement* sender, const ButtonEvent& e) {
    if (!sender)
        return;
    for (int digit = 0; digit < 10; ++digit) {
        if (sender == digits_[digit]) {
            listener_->on_key(std::wstring(1, wchar_t(L'0' + digit)));
            return;
        }
    }
    if (sender == hash_)
        listener_->on_key(L"#");
    else if (sender == backspace_)
        listener_->on_backspace(sender, e);
}
