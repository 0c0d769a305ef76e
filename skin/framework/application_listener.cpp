#include "skin/framework/application_listener.h"

#include "skin/app/application.h"

// A second start that nobody handles at least brings the program to the front.
void ApplicationListener::on_other_instance_started(const std::wstring&) {
    if (Application* app = Application::instance())
        app->restore();
}
