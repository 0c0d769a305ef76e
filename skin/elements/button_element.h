#pragma once

#include <string>

#include "skin/elements/element.h"
#include "skin/elements/element_listeners.h"
#include "skin/input/key_code.h"

// A button: touches and one bound hardware key become press, drag and click
// calls on its ButtonListener, and one of three child pictures ("#normal",
// "#pressed", "#disabled") shows its state. It is in its form's input list
// for its whole life.
//
// Pressed means pressed by the stylus or by the key. A press ends in a click
// only when it is released inside the button, was not cancelled and the
// button is enabled; a stylus still on the button swallows the key's click.
// A button that becomes disabled or hidden while pressed is released at once
// (a cancelled press change), because its form hands a disabled or hidden
// element no release.
class ButtonElement : public Element {
  public:
    explicit ButtonElement(Element* parent);
    ~ButtonElement() override;

    // The pictures, "bind_key" (no key for an unknown name) and the
    // translated "text".
    void load(PropertiesImpl& props, const SkinNode* node) override;
    void on_enabled_changed(bool effective) override;
    void on_visible_changed(bool effective) override;
    void on_touch_move(const TouchEvent& e) override;
    // Always handled.
    bool on_touch(const TouchEvent& e) override;
    bool on_key(const KeyEvent& e) override;

    // Shows the text on the descendant "#text".
    void set_text(const std::wstring& text);
    const std::wstring& text() const { return text_; }

    // Finds "#normal", "#pressed" and "#disabled" among the descendants (one
    // not found keeps what was there) and shows the one of the state.
    void find_pictures();
    void set_bind_key(KeyCode key) { bind_key_ = key; }
    KeyCode bind_key() const { return bind_key_; }

    ButtonListener* button_listener() const { return button_listener_; }
    void set_button_listener(ButtonListener* listener) { button_listener_ = listener; }

    bool is_pressed() const { return touch_pressed_ || key_pressed_; }
    bool is_touch_pressed() const { return touch_pressed_; }
    bool is_key_pressed() const { return key_pressed_; }

  private:
    // Shows the picture of the state: "#disabled" when not enabled, else
    // "#pressed" when pressed, else "#normal"; "#normal" for a missing one.
    void update_pictures();
    void press_changed(bool was, bool cancelled, const Point& point);
    // Ends a press that the form can no longer release.
    void cancel_press();
    Point centre() const;

    ButtonListener* button_listener_ = nullptr;  // not owned
    Element* normal_ = nullptr;                  // children
    Element* pressed_child_ = nullptr;
    Element* disabled_ = nullptr;
    KeyCode bind_key_ = KEY_NONE;
    std::wstring text_;
    bool touch_pressed_ = false;
    bool key_pressed_ = false;
    int last_x_ = 0;
    int last_y_ = 0;
};

// The descendant button of container with that id: its geometry listener and
// its button listener become listener (both cleared for null), and out
// receives it. False, out unchanged, when there is no button of that id.
bool find_button(ButtonElement*& out, Element* container, const std::wstring& id,
                 ButtonListener* listener);
// find_button, or kadrum::NodeNotFound(container's id, id).
void bind_button(ButtonElement*& out, Element* container, const std::wstring& id,
                 ButtonListener* listener);
