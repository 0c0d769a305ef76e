#pragma once

#include <string>

#include "core/system/dynamic_library.h"

// The system notification that starts the program when a call begins: the
// platform's state-notification service (in the shell library "aygshell.dll",
// looked up by name) starts the command line when bit 0x20000000 (talking) of
// "Status" under "HKEY_LOCAL_MACHINE\System\State\Phone" becomes set. The
// registration lives in the system, outside the program.

// The name the program registers its call notification under.
extern const wchar_t* const call_notification_name;  // "Vellomir.Call"

// Registers the command line under the name; true when it is registered now
// (also when it was already). False without the library or its function.
[[nodiscard]] bool set_app_notification(const std::wstring& name, const std::wstring& command);
// Removes the registration; true when none is left (removed now, or there was
// none), so that a caller that switches the feature off can trust it is off.
[[nodiscard]] bool stop_app_notification(const std::wstring& name);

// The same through the given shell library, for tests.
[[nodiscard]] bool set_app_notification(const DynamicLibrary& shell, const std::wstring& name,
                                        const std::wstring& command);
[[nodiscard]] bool stop_app_notification(const DynamicLibrary& shell, const std::wstring& name);
