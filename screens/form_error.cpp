#include "screens/form_error.h"

#include "screens/screen_support.h"
#include "skin/app/application.h"
#include "skin/elements/button_element.h"
#include "skin/text_element/text_element.h"

namespace {

const std::wstring kNode = L"FormError";

}  // namespace

FormError::FormError(PropertiesImpl* store) : SkinListener(store) {
    reload_skin(*store);
}

FormError::~FormError() = default;

void FormError::reload_skin(PropertiesImpl& props) {
    text_ = nullptr;
    btn_close_ = nullptr;
    if (!load_from_skin(props, kNode))
        throw_node_not_found_in_skin(kNode);
    text_ = bind_as<TextElement>(this, L"text", this);
    bind_button(btn_close_, this, L"btnClose", this);
}

void FormError::on_click(ButtonElement* sender, const ButtonEvent&) {
    if (!sender || sender != btn_close_)
        return;
    close_on_stack(this);
}
