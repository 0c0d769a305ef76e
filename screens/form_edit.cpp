#include "screens/form_edit.h"

#include "screens/form_confirmation.h"
#include "screens/screen_support.h"
#include "skin/edit/edit_element.h"
#include "skin/elements/button_element.h"

namespace {

const std::wstring kNode = L"FormEdit";

}  // namespace

FormEdit::FormEdit(PropertiesImpl* store, ButtonListener* owner)
    : SkinListener(store), owner_(owner) {
    reload_skin(*store);
}

FormEdit::~FormEdit() = default;

void FormEdit::reload_skin(PropertiesImpl& props) {
    edit_ = nullptr;
    btn_ok_ = btn_cancel_ = nullptr;
    if (!load_from_skin(props, kNode))
        throw_node_not_found_in_skin(kNode);
    // The dialog does not follow the typing: the owner reads the text on OK.
    edit_ = bind_as<EditElement>(this, L"edit", nullptr);
    edit_->set_edit_listener(nullptr);
    bind_button(btn_ok_, this, L"btnOk", this);
    bind_button(btn_cancel_, this, L"btnCancel", this);
}

void FormEdit::on_click(ButtonElement* sender, const ButtonEvent& e) {
    answer_dialog(this, btn_ok_, btn_cancel_, owner_, sender, e);
}

void FormEdit::set_text(const std::wstring& text) {
    // Typing goes through the platform's edit box and input panel.
    edit_->set_native(true);
    edit_->set_text(text);
    edit_->take_focus();
    edit_->set_selection(0, static_cast<int>(text.size()));
}
