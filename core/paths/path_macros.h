#pragma once

#include <string>

namespace os {

// The shell's special-folder numbers that the path macros use.
constexpr int CSIDL_PROGRAMS = 2;
constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_STARTUP = 7;
constexpr int CSIDL_STARTMENU = 11;
constexpr int CSIDL_WINDOWS = 36;
constexpr int CSIDL_PROGRAM_FILES = 38;

// Expands a macro at the very start of the path ("%app_path%", "%app_name%",
// "%app_full_name%", "%my_documents%", "%windows%", "%startup%", "%programs%",
// "%start_menu%", "%program_files%"; case-sensitive) and turns every "/" of
// the rest into "\". A macro elsewhere stays text; an expansion is not changed.
std::wstring expand_path(const std::wstring& path);
// What every file, folder, library and shell call passes its path through.
std::wstring native_path(const std::wstring& path);

// The full device path of the running program file (the program's, or the
// installer's while it runs; platform/device/running_program.h). A path of 1024
// characters or more is fatal.
std::wstring get_app_path();

// The device folder of a special-folder number; empty when there is none.
std::wstring get_special_folder(int csidl);

}  // namespace os
