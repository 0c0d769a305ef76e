#include "screens/reload_skin_form.h"

#include "screens/screen_support.h"
#include "skin/store/properties_impl.h"

ReloadSkinForm::ReloadSkinForm(PropertiesImpl* store) : SkinListener(store) {}

ReloadSkinForm::~ReloadSkinForm() = default;

// Nothing of it comes from the skin.
void ReloadSkinForm::reload_skin(PropertiesImpl&) {}

void ReloadSkinForm::update(double dt) {
    Form::update(dt);
    store()->send_reload_skin();
    close_on_stack(this);
}
