#include "skin/elements/checkbox_element.h"

#include "core/log/log.h"
#include "core/text/text.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/store/properties_impl.h"

CheckboxElement::CheckboxElement(Element* parent) : Element(parent), state_listener_(this) {}

CheckboxElement::~CheckboxElement() = default;

void CheckboxElement::bind_states(int count) {
    if (count < 1) {
        os::log() << "CheckboxElement::bind_states {" << id() << "} states=" << count
                  << " taken as 1\n";
        count = 1;
    }
    state_buttons_.assign(size_t(count), nullptr);
    for (int i = 0; i < count; ++i) {
        std::wstring name = L"#state_";
        name << i;
        bind_button(state_buttons_[size_t(i)], this, name, &state_listener_);
        state_buttons_[size_t(i)]->set_visible(i == state_);
    }
    if (ButtonElement* visible = state_button(state_))
        visible->set_text(text_);
}

ButtonElement* CheckboxElement::state_button(int index) const {
    if (index < 0 || size_t(index) >= state_buttons_.size())
        return nullptr;
    return state_buttons_[size_t(index)];
}

void CheckboxElement::set_state(int index, bool flag) {
    if (index == state_)
        return;
    ButtonElement* next = state_button(index);
    if (!next) {
        os::log() << "CheckboxElement::set_state {" << id() << "} no state " << index << "\n";
        return;
    }
    if (ButtonElement* old = state_button(state_))
        old->set_visible(false);
    state_ = index;
    next->set_text(text_);
    next->set_visible(true);
    if (checkbox_listener_)
        checkbox_listener_->on_state_changed(this, StateEvent{flag});
}

void CheckboxElement::next_state(bool flag) {
    if (state_buttons_.empty())
        return;
    set_state(int((unsigned(state_) + 1u) % unsigned(state_buttons_.size())), flag);
}

void CheckboxElement::set_text(const std::wstring& text) {
    text_ = text;
    if (ButtonElement* visible = state_button(state_))
        visible->set_text(text_);
}

void CheckboxElement::StateButtonListener::on_click(ButtonElement* sender, const ButtonEvent& e) {
    if (sender != owner_->state_button(owner_->state_))
        return;
    if (owner_->checkbox_listener_)
        owner_->checkbox_listener_->on_click(owner_, e);
    else
        owner_->next_state(true);
}

void CheckboxElement::load(PropertiesImpl& props, const SkinNode* node) {
    Element::load(props, node);
    const int count = props.get_int(node, L"states", 2);
    static const std::wstring empty;
    text_ = props.translate(*props.get_string(node, L"text", &empty));
    bind_states(count);
}
