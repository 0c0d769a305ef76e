#pragma once

#include <string>

namespace platform {

// The device path of the running program's file, which "%app_full_name%" and
// the other program macros name. Each program of ours sets it at start, before
// the first path is expanded: the installer is not the program, and the setup
// library it loads must log and expand as the installer does.
//
// A library loaded into the process has its own copy of this layer, so the
// setting is handed over through the process's environment
// (VELLOMIR_PROGRAM_FILE, a UTF-8 device path). An executable that never sets
// it and finds none there is the program: its own file when it is a copy named
// "Vellomir.exe" on the device (the installed one is
// "\Program Files\Vellomir\Vellomir.exe"), else that installed path, so that
// a build or a test run from elsewhere uses the device's installed folder.
std::wstring running_program_file();
// Empty goes back to the default above.
void set_running_program_file(const std::wstring& device_path);

}  // namespace platform
