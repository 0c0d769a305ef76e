#pragma once

#include <string>

namespace platform {

// The program file as the device knows it, and the folder installed for it.
extern const wchar_t* const program_file;    // "\Program Files\Vellomir\Vellomir.exe"
extern const wchar_t* const program_folder;  // "\Program Files\Vellomir"

// The device folder that the shell names by a special-folder number (the
// handheld's CSIDL values: 2 programs, 5 documents, 7 startup, 11 start menu,
// 36 windows, 38 program files); empty for a number it does not know.
std::wstring special_folder(int csidl);

}  // namespace platform
