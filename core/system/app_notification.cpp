#include "core/system/app_notification.h"

#include "core/log/log.h"
#include "core/text/text.h"
#include "platform/notifications/state_notifications.h"

using namespace platform;

const wchar_t* const call_notification_name = L"Vellomir.Call";

namespace {

constexpr u32 kTalking = 0x20000000;

}  // namespace

bool set_app_notification(const DynamicLibrary& shell, const std::wstring& name,
                          const std::wstring& command) {
    os::log() << "set_app_notification " << name << " " << command << "\n";
    auto notify = shell.function<RegistryNotifyAppFunction>("RegistryNotifyApp");
    if (!notify)
        return false;
    os::log() << "set_app_notification fun good\n";
    // Started when the talking bit of the phone's status becomes set; the name
    // stays off the command line.
    NotifyCondition talking{NotifyCompare::equal, kTalking, kTalking};
    NotifyResult result = notify(RegistryRoot::local_machine, L"System\\State\\Phone", L"Status",
                                 name, command, notify_no_name_on_command_line, talking);
    os::log() << "set_app_notification result=" << static_cast<int>(result) << "\n";
    return result == notify_ok || result == notify_already_registered;
}

bool stop_app_notification(const DynamicLibrary& shell, const std::wstring& name) {
    os::log() << "stop_app_notification " << name << "\n";
    auto stop = shell.function<RegistryStopNotificationFunction>("RegistryStopNotification");
    if (!stop)
        return false;
    os::log() << "stop_app_notification fun good\n";
    NotifyResult result = stop(name);
    os::log() << "stop_app_notification result=" << static_cast<int>(result) << "\n";
    // A registration that could not be removed is still there: saying otherwise
    // would leave calls recorded after the user switched it off.
    return result == notify_ok || result == notify_not_registered;
}

bool set_app_notification(const std::wstring& name, const std::wstring& command) {
    return set_app_notification(os::shell_library(), name, command);
}

bool stop_app_notification(const std::wstring& name) {
    return stop_app_notification(os::shell_library(), name);
}
