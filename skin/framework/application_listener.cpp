#include "skin/framework/application_listener.h"

// Bringing the window to the front belongs to the application shell; until it
// is part of the framework there is no window to raise.
void ApplicationListener::on_other_instance_started(const std::wstring&) {}
