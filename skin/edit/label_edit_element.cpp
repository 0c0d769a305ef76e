#include "skin/edit/label_edit_element.h"

#include "skin/edit/edit_element.h"
#include "skin/elements/find_as.h"
#include "skin/framework/skin_exceptions.h"

LabelEditElement::LabelEditElement(Element* parent) : Element(parent) {}

LabelEditElement::~LabelEditElement() {
    // The children go after this part of the element; the edit must not
    // report to it meanwhile.
    if (edit_)
        edit_->set_edit_listener(nullptr);
}

void LabelEditElement::load(PropertiesImpl& props, const SkinNode* node) {
    Element::load(props, node);
    bind_children();
}

void LabelEditElement::bind_children() {
    EditElement* edit = find_as<EditElement>(this, L"#edit");
    if (!edit)
        throw kadrum::NodeNotFound{id(), L"#edit"};
    Element* hint = find(L"#text");
    if (!hint)
        throw kadrum::NodeNotFound{id(), L"#text"};
    edit_ = edit;
    edit_->set_edit_listener(this);
    edit_->set_listener(this);
    hint_ = hint;
    hint_->set_listener(nullptr);
}

void LabelEditElement::on_text_changed(EditElement* sender) {
    if (sender == edit_) {
        const bool empty = edit_->text().empty();
        if (empty && !hint_->is_visible())
            hint_->set_visible(true);
        else if (!empty && hint_->is_visible())
            hint_->set_visible(false);
    }
    if (edit_listener_)
        edit_listener_->on_text_changed(sender);
}
