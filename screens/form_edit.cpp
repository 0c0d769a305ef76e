#include "screens/form_edit.h"

// Placeholder until the dialogs are built.
FormEdit::FormEdit(PropertiesImpl* store, ButtonListener* owner)
    : SkinListener(store), owner_(owner) {}
FormEdit::~FormEdit() = default;
void FormEdit::reload_skin(PropertiesImpl&) {}
void FormEdit::on_click(ButtonElement*, const ButtonEvent&) {}
void FormEdit::set_text(const std::wstring&) {}
