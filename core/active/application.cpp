#include "core/active/application.h"

#include "core/active/active_scheduler.h"
#include "core/active/single_instance.h"
#include "core/log/log.h"
#include "platform/system/process_signals.h"

namespace os {

Application* Application::claim(Application* self) {
    if (Singleton<Application>::instance())
        os::gluck(L"Application::Application", L"instance != 0");
    return self;
}

Application::Application(const std::wstring& title)
    : Singleton<Application>(claim(this)), class_name_(L"TrevaskClass_" + title), title_(title) {
    // The program's first step: from here on a write past the host's file-size
    // limit fails like a full card, and the recording reports it, instead of
    // the process being killed.
    platform::ignore_file_size_signal();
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
