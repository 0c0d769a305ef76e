#include "screens/form_error.h"

// Placeholder until the dialogs are built.
FormError::FormError(PropertiesImpl* store) : SkinListener(store) {}
FormError::~FormError() = default;
void FormError::reload_skin(PropertiesImpl&) {}
void FormError::on_click(ButtonElement*, const ButtonEvent&) {}
