#include "screens/form_confirmation.h"

#include "screens/screen_support.h"
#include "skin/app/application.h"
#include "skin/elements/button_element.h"
#include "skin/text_element/text_element.h"

namespace {

const std::wstring kNode = L"FormConfirmation";

}  // namespace

void answer_dialog(Form* dialog, ButtonElement* ok, ButtonElement* cancel, ButtonListener* owner,
                   ButtonElement* sender, const ButtonEvent& e) {
    if (!sender || (sender != ok && sender != cancel))
        return;
    // The owner reads the dialog's content while it is still open.
    if (sender == ok && owner)
        owner->on_click(sender, e);
    close_on_stack(dialog);
}

FormConfirmation::FormConfirmation(PropertiesImpl* store, ButtonListener* owner)
    : SkinListener(store), owner_(owner) {
    reload_skin(*store);
}

FormConfirmation::~FormConfirmation() = default;

void FormConfirmation::reload_skin(PropertiesImpl& props) {
    text_ = nullptr;
    btn_ok_ = btn_cancel_ = nullptr;
    if (!load_from_skin(props, kNode))
        throw_node_not_found_in_skin(kNode);
    text_ = bind_as<TextElement>(this, L"text", this);
    bind_button(btn_ok_, this, L"btnOk", this);
    bind_button(btn_cancel_, this, L"btnCancel", this);
}

void FormConfirmation::on_click(ButtonElement* sender, const ButtonEvent& e) {
    answer_dialog(this, btn_ok_, btn_cancel_, owner_, sender, e);
}
