#include "skin/app/application_menu_host.h"

#include "skin/app/application.h"
#include "skin/store/properties_impl.h"

bool ApplicationMenuHost::load_form(Form& form, const std::wstring& node) {
    return form.load_from_skin(*store_, node);
}

std::wstring ApplicationMenuHost::translate(const std::wstring& key) {
    return store_->translate(key);
}

// Without an application (a test of a screen alone) there is no stack to
// show anything on.
void ApplicationMenuHost::show_form(Form* form, bool popup) {
    if (Application* app = Application::instance())
        app->show_form(form, popup);
}

void ApplicationMenuHost::close_form(Form* form) {
    if (Application* app = Application::instance())
        app->close_form(form);
}

void ApplicationMenuHost::layout_to_screen(Form* form) {
    if (Application* app = Application::instance())
        app->layout_form(form);
}

std::optional<int> ApplicationMenuHost::client_height() const {
    if (const Application* app = Application::instance())
        return app->client_rect().rect.h;
    return std::nullopt;
}
