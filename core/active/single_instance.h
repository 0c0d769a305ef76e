#pragma once

#include <memory>
#include <string>

#include "platform/instance/instance_channel.h"

// Only one copy of the program runs. The check runs before anything else is
// built: it takes the instance lock (waiting a bounded time for a copy that is
// still starting), and when another copy listens it hands the command line over
// ("%CommandLineEmpty%" for an empty one) and the caller ends the process. A
// copy that finds none keeps the lock until its main window listens for later
// starts (listen_for_other_instances), then lets go of it
// (show_running_instance_close_bracket), so that a copy started in between
// waits and then finds the window. The lock goes at exit in any case.
namespace os {

// How long a start waits for a copy that is still starting up.
constexpr std::uint32_t kInstanceLockWaitMs = 10000;

// What an empty command line is sent as.
extern const wchar_t kCommandLineEmpty[];

// True when another copy took (or refused) the command line: end the process.
[[nodiscard]] bool show_running_instance_open_bracket(const std::wstring& command_line,
                                                      const std::wstring& title);
// Lets go of the lock, when this process holds it.
void show_running_instance_close_bracket();

// The main window's listener for later starts of the program of that title;
// each command line is announced by a WM_COPYDATA to window. Null when it
// cannot listen (logged).
std::unique_ptr<platform::InstanceServer> listen_for_other_instances(const std::wstring& title,
                                                                     platform::WindowId window);
// A received text as the command line it stands for.
std::wstring received_command_line(const std::wstring& text);

}  // namespace os
