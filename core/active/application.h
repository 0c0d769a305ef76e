#pragma once

#include <memory>
#include <string>

#include "core/base/singleton.h"

class CActiveScheduler;

namespace os {

// The platform base of the application's window object: the one process-wide
// owner of the GUI thread's active-object scheduler. The thread that constructs
// it is the GUI thread. Tests construct one for the scheduler alone. Its
// destructor lets go of the single-instance lock (single_instance.h).
class Application : public Singleton<Application> {
  public:
    explicit Application(const std::wstring& title);
    virtual ~Application();

    // The single-instance check (single_instance.h), as the program calls it.
    [[nodiscard]] static bool show_running_instance_open_bracket(const std::wstring& command_line,
                                                                 const std::wstring& title);

    CActiveScheduler& scheduler() { return *scheduler_; }
    const std::wstring& class_name() const { return class_name_; }
    const std::wstring& title() const { return title_; }

  private:
    static Application* claim(Application* self);

    std::wstring class_name_;
    std::wstring title_;
    std::unique_ptr<CActiveScheduler> scheduler_;
};

}  // namespace os
