#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts a device program or opens a device document as the handheld's shell
// does, each argument reaching the host program as one literal argument:
// - the mail program "\Windows\Tmail.exe": the mail command of device.ini, with
//   the host path of the file after "-attach" for its "%1";
// - the browser "iexplore.exe" (alone or in "\Windows"): the browser command with
//   the first argument, the address, for its "%1";
// - the program file "\Program Files\Vellomir\Vellomir.exe": that host file
//   (the installed program), with the arguments;
// - any other existing file: the browser command with the file's host path
//   (documents open in the host's viewer); the arguments are not used.
// False when nothing could be started, the file is missing or a path is refused.
[[nodiscard]] bool shell_execute(const std::wstring& device_path,
                                 const std::vector<std::wstring>& arguments);

// The host argument vector that shell_execute would start; empty when none.
std::vector<std::string> shell_command(const std::wstring& device_path,
                                       const std::vector<std::wstring>& arguments);

}  // namespace platform
