#include "core/active/single_instance.h"

#include "core/log/log.h"
#include "core/text/text.h"
#include "platform/display/window_messages.h"
#include "platform/system/mutex.h"
#include "platform/text/utf8.h"

namespace os {

const wchar_t kCommandLineEmpty[] = L"%CommandLineEmpty%";

namespace {

// The process-wide state of the check.
struct InstanceState {
    platform::Mutex mutex;
    std::unique_ptr<platform::InstanceLock> lock GUARDED_BY(mutex);
};

InstanceState& state() {
    static auto* instance = new InstanceState;
    return *instance;
}

// Both the main window's class name and the name of the lock and the socket.
std::string instance_name(const std::wstring& title) {
    return platform::to_utf8(L"TrevaskClass_" + title);
}

}  // namespace

bool show_running_instance_open_bracket(const std::wstring& command_line,
                                        const std::wstring& title) {
    os::log() << "Application::show_running_instance_open_bracket cmd_line=" << command_line
              << "\n";
    std::string name = instance_name(title);
    auto lock = platform::InstanceLock::acquire(name, kInstanceLockWaitMs);
    if (!lock)
        os::log() << "Application::show_running_instance_open_bracket mutex==0\n";
    platform::HandOver result =
        platform::hand_over(name, command_line.empty() ? kCommandLineEmpty : command_line);
    if (result == platform::HandOver::no_instance) {
        // This is the running copy: its log starts here, under the lock, so
        // no later start can have opened it first.
        os::release_log(true);
        InstanceState& s = state();
        platform::MutexLock hold(s.mutex);
        s.lock = std::move(lock);
        return false;
    }
    os::log() << "Application::show_running_instance_open_bracket window found "
              << (result == platform::HandOver::taken ? L"1" : L"0") << "\n";
    // The log file is the running copy's: this start only adds to it.
    os::release_log(false);
    return true;
}

void show_running_instance_close_bracket() {
    InstanceState& s = state();
    platform::MutexLock hold(s.mutex);
    s.lock.reset();
}

std::unique_ptr<platform::InstanceServer> listen_for_other_instances(const std::wstring& title,
                                                                     platform::WindowId window) {
    auto server =
        platform::InstanceServer::start(instance_name(title), window, platform::WM_COPYDATA);
    if (!server)
        os::log() << "Application::listen_for_other_instances failed\n";
    return server;
}

std::wstring received_command_line(const std::wstring& text) {
    return text == kCommandLineEmpty ? std::wstring() : text;
}

}  // namespace os
