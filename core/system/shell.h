#pragma once

#include <string>
#include <vector>

namespace os {

// Starts a program or opens a document of the device through the shell; true
// when it was started. The parameters are one command line: blanks separate
// the arguments and double quotes group blanks into one. Each argument reaches
// the program as it stands; nothing passes through a command interpreter.
[[nodiscard]] bool execute_file(const std::wstring& path, const std::wstring& parameters);
// The same with the arguments given one by one, for names that may hold
// quotes: each reaches the program whole.
[[nodiscard]] bool execute_file(const std::wstring& path,
                                const std::vector<std::wstring>& arguments);

// Opens the address in the device's web browser.
[[nodiscard]] bool open_url(const std::wstring& url);

// The arguments of a command line, as execute_file splits them.
std::vector<std::wstring> split_parameters(const std::wstring& parameters);

}  // namespace os
