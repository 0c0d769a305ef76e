#pragma once

#include <string>

namespace platform {

// The handheld shell's shortcut files: a text of the command's length in UTF-16
// units as a decimal number, "#", then the command. Written as UTF-16LE with a
// byte-order mark, so that every character of the command survives.
std::string shortcut_text(const std::wstring& command);

// Creates the shortcut file at the device path for the command, replacing one
// that is there; false when it could not be written whole.
[[nodiscard]] bool create_shortcut(const std::wstring& device_path, const std::wstring& command);

}  // namespace platform
