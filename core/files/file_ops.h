#pragma once

#include <string>

// Operations on files and folders by path; every path but file_exists's goes
// through os::native_path first.
namespace os {

// True when the file was deleted; the caller logs what it wants. A file open
// for writing is not deleted; that refusal is logged here (see below).
[[nodiscard]] bool delete_file(const std::wstring& path);
void create_directory(const std::wstring& path);
// True when the empty folder was removed. A folder that holds a file open for
// writing is not removed; that refusal is logged here (see below).
[[nodiscard]] bool remove_directory(const std::wstring& path);
// Creates every level of the chain from the top down and logs each attempt as
// "CreateDirectoryW {folder} result=true|false", the existing levels included.
void create_native_directory(const std::wstring& native_path);
// Something is found at the path, taken as it is given.
bool file_exists(const std::wstring& path);
// Bytes free to the caller on the volume that holds the path; 0 on failure.
double free_space(const std::wstring& path);
// Total bytes of the volume that holds the path; 0 on failure.
double total_space(const std::wstring& path);

// When the platform's last file call was refused because the file is open for
// writing elsewhere (error 32), logs "call {path} sharing violation error=32".
// The platform's last error and the host's error stay as they were, for the
// caller's own checks and log lines.
void log_sharing_violation(const char* call, const std::wstring& path);

}  // namespace os
