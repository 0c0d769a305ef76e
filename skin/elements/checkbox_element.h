#pragma once

#include <string>
#include <vector>

#include "skin/elements/button_element.h"
#include "skin/elements/element_listeners.h"

// A row of state buttons ("#state_0", "#state_1", ...) of which exactly the
// one of the current state is visible. A click on it moves to the next state
// (wrapping to 0 after the last), or, when a CheckboxListener is set, is
// handed to that listener alone. The state buttons are descendants, owned by
// the tree; the checkbox only points at them.
class CheckboxElement : public Element {
  public:
    explicit CheckboxElement(Element* parent);
    ~CheckboxElement() override;

    // "states" (2 when missing), the translated "text", then bind_states.
    void load(PropertiesImpl& props, const SkinNode* node) override;
    // Binds count state buttons (a count below 1 is taken as 1, with a log
    // line) and shows the one of the current state with the text. Throws
    // kadrum::NodeNotFound for a missing "#state_" + i.
    void bind_states(int count);

    // Shows state index and tells the listener with flag; nothing for the
    // current state, and an index outside the states is ignored with a log
    // line.
    void set_state(int index, bool flag);
    void next_state(bool flag);
    int state() const { return state_; }
    const std::vector<ButtonElement*>& state_buttons() const { return state_buttons_; }

    // The text shown on the visible state button.
    void set_text(const std::wstring& text);
    const std::wstring& text() const { return text_; }

    CheckboxListener* checkbox_listener() const { return checkbox_listener_; }
    void set_checkbox_listener(CheckboxListener* listener) { checkbox_listener_ = listener; }

  private:
    // The handler of the state buttons: a click on the current one.
    class StateButtonListener : public ButtonListener {
      public:
        explicit StateButtonListener(CheckboxElement* owner) : owner_(owner) {}
        void on_click(ButtonElement* sender, const ButtonEvent& e) override;

      private:
        CheckboxElement* owner_;
    };

    ButtonElement* state_button(int index) const;

    StateButtonListener state_listener_;
    std::vector<ButtonElement*> state_buttons_;  // descendants, not owned
    int state_ = 0;
    std::wstring text_;
    CheckboxListener* checkbox_listener_ = nullptr;  // not owned
};
