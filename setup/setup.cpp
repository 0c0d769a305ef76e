// The setup library of the program's installation package. The installer calls
// its four functions around copying and removing the program's files; on
// removal it takes back what the program left outside its folder: the call
// notification and the hardware buttons bound to the program.
#include <string>

#include "core/keys/hardware_key.h"
#include "core/log/log.h"
#include "core/system/app_notification.h"
#include "core/text/text.h"
#include "platform/installer/setup_calls.h"

#define SETUP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The program's name as every command that runs it holds it.
const wchar_t* const kProgramName = L"Vellomir";

std::wstring text_of(const wchar_t* text) {
    return text ? std::wstring(text) : std::wstring();
}

// A button the program's quick-record binding took: its command names the
// program (in the program's own case) and, when the installer says where the
// program lives, runs a file of that folder. A program elsewhere whose path
// merely holds the name keeps its button.
bool bound_to_program(const std::wstring& install_folder, const std::wstring& command) {
    return command.find(kProgramName) != std::wstring::npos &&
           HardwareKey::same_program(install_folder, command);
}

}  // namespace

SETUP_EXPORT int Install_Init(void*, int, int, const wchar_t* install_folder) {
    os::log() << "Install_Init " << text_of(install_folder) << "\n";
    return 0;
}

SETUP_EXPORT int Install_Exit(void*, const wchar_t* install_folder, unsigned, unsigned, unsigned,
                              unsigned, unsigned) {
    os::log() << "Install_Exit " << text_of(install_folder) << "\n";
    return 0;
}

SETUP_EXPORT int Uninstall_Init(void*, const wchar_t* install_folder) {
    std::wstring folder = text_of(install_folder);
    os::log() << "Uninstall_Init " << folder << "\n";
    // Removed whatever the settings say: automatic recording may have been
    // switched on in the registry without the program. None registered, or no
    // notification service, is no reason to stop.
    (void)stop_app_notification(call_notification_name);
    for (HardwareKey& key : HardwareKey::enumerate_keys()) {
        key.load();
        if (bound_to_program(folder, key.command()))
            (void)key.reset();
    }
    return 0;
}

SETUP_EXPORT int Uninstall_Exit(void*) {
    os::log() << "Uninstall_Exit\n";
    return 0;
}

// The four functions keep the installer's types.
[[maybe_unused]] static const InstallInitFunction install_init_type = &Install_Init;
[[maybe_unused]] static const InstallExitFunction install_exit_type = &Install_Exit;
[[maybe_unused]] static const UninstallInitFunction uninstall_init_type = &Uninstall_Init;
[[maybe_unused]] static const UninstallExitFunction uninstall_exit_type = &Uninstall_Exit;
