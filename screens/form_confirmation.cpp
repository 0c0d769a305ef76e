#include "screens/form_confirmation.h"

// Placeholder until the dialogs are built.
FormConfirmation::FormConfirmation(PropertiesImpl* store, ButtonListener* owner)
    : SkinListener(store), owner_(owner) {}
FormConfirmation::~FormConfirmation() = default;
void FormConfirmation::reload_skin(PropertiesImpl&) {}
void FormConfirmation::on_click(ButtonElement*, const ButtonEvent&) {}
