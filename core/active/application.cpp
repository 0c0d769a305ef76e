#include "core/active/application.h"

#include "core/active/active_scheduler.h"
#include "core/active/single_instance.h"
#include "core/log/log.h"

namespace os {

Application* Application::claim(Application* self) {
    if (Singleton<Application>::instance())
        os::gluck(L"Application::Application", L"instance != 0");
    return self;
}

Application::Application(const std::wstring& title)
    : Singleton<Application>(claim(this)), class_name_(L"TrevaskClass_" + title), title_(title) {
    scheduler_ = std::make_unique<CActiveScheduler>(class_name_);
}

bool Application::show_running_instance_open_bracket(const std::wstring& command_line,
                                                     const std::wstring& title) {
    return os::show_running_instance_open_bracket(command_line, title);
}

Application::~Application() {
    scheduler_.reset();
    show_running_instance_close_bracket();
}

}  // namespace os
