#include "screens/reload_skin_form.h"

// Placeholder until the dialogs are built.
ReloadSkinForm::ReloadSkinForm(PropertiesImpl* store) : SkinListener(store) {}
ReloadSkinForm::~ReloadSkinForm() = default;
void ReloadSkinForm::reload_skin(PropertiesImpl&) {}
void ReloadSkinForm::update(double dt) {
    Form::update(dt);
}
