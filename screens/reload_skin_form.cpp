#include "screens/reload_skin_form.h"

#include "skin/app/application.h"
#include "skin/store/properties_impl.h"

ReloadSkinForm::ReloadSkinForm(PropertiesImpl* store) : SkinListener(store) {}

ReloadSkinForm::~ReloadSkinForm() = default;

// Nothing of it comes from the skin.
void ReloadSkinForm::reload_skin(PropertiesImpl&) {}

void ReloadSkinForm::update(double dt) {
    Form::update(dt);
    store()->send_reload_skin();
    if (Application* app = Application::instance())
        app->close_form(this);
}
