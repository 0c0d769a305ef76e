#pragma once

#include <cstdint>
#include <string>

#include "platform/registry/registry_store.h"

namespace platform {

// The handheld's state notifications: a program registers, under a name, a
// command line to start when a registry value changes so that a condition on it
// holds. The registrations live in the device's registry (one key per name under
// "System\Notifications" of HKEY_LOCAL_MACHINE), so they outlast the program that
// made them and every process of the device sees them.
//
// The values are published by set_state_value, which the layers that own the
// state (the phone simulation) call instead of writing the registry directly:
// it compares the condition before and after the write and starts each program
// whose condition has just become true, by argument vector through the device's
// shell (shell.h), never through a command interpreter. A program that runs
// already learns of the same changes through the registry's watches.
//
// The service is the shell library "aygshell.dll" of the module table; the
// program looks its two functions up by name.

enum class NotifyCompare : std::uint32_t {
    equal = 1,
    not_equal,
    greater,
    greater_or_equal,
    less,
    less_or_equal,
};

// Holds when (value & mask) compares with `value` as `compare` says; only a
// 4-byte number can hold it.
struct NotifyCondition {
    NotifyCompare compare = NotifyCompare::equal;
    std::uint32_t mask = 0xFFFFFFFF;
    std::uint32_t value = 0;
};

// Without it, the notification's name is passed to the program as one more
// argument behind its command line.
constexpr std::uint32_t notify_no_name_on_command_line = 1;

using NotifyResult = std::int32_t;
constexpr NotifyResult notify_ok = 0;
constexpr NotifyResult notify_already_registered = static_cast<NotifyResult>(0x800704DAu);
constexpr NotifyResult notify_not_registered = static_cast<NotifyResult>(0x80070490u);
constexpr NotifyResult notify_invalid_argument = static_cast<NotifyResult>(0x80070057u);
constexpr NotifyResult notify_failed = static_cast<NotifyResult>(0x80004005u);

// Registers the command line under the name for the value key\value_name of the
// root. A name that is registered already keeps its registration
// (notify_already_registered). An empty name, one with "\" or longer than 255
// characters, an empty key or an empty command line is notify_invalid_argument;
// a registry that cannot be written is notify_failed.
NotifyResult registry_notify_app(RegistryRoot root, const std::wstring& key,
                                 const std::wstring& value_name, const std::wstring& name,
                                 const std::wstring& command_line, std::uint32_t flags,
                                 const NotifyCondition& condition);
// Removes the registration: notify_ok, notify_not_registered when there is
// none, notify_invalid_argument for a name that cannot be one, notify_failed
// when the registry cannot be written.
NotifyResult registry_stop_notification(const std::wstring& name);

// The two functions as the program looks them up in "aygshell.dll".
using RegistryNotifyAppFunction = NotifyResult (*)(RegistryRoot, const std::wstring&,
                                                   const std::wstring&, const std::wstring&,
                                                   const std::wstring&, std::uint32_t,
                                                   const NotifyCondition&);
using RegistryStopNotificationFunction = NotifyResult (*)(const std::wstring&);

// Whether the condition holds for the value (null: the value is missing).
bool condition_holds(const NotifyCondition& condition, const RegistryValue* value);

// Writes the value and starts the program of every registration on it whose
// condition holds now and did not before; *started (when given) counts the
// programs started. False when the value could not be written (nothing started).
[[nodiscard]] bool set_state_value(RegistryRoot root, const std::wstring& key,
                                   const std::wstring& name, const RegistryValue& value,
                                   int* started = nullptr);

}  // namespace platform
