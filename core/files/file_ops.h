#pragma once

#include <string>

// Operations on files and folders by path; every path but file_exists's goes
// through os::native_path first.
namespace os {

// True when the file was deleted; the caller logs what it wants.
bool delete_file(const std::wstring& path);
void create_directory(const std::wstring& path);
// Creates every level of the chain from the top down and logs each attempt as
// "CreateDirectoryW {folder} result=true|false", the existing levels included.
void create_native_directory(const std::wstring& native_path);
// Something is found at the path, taken as it is given.
bool file_exists(const std::wstring& path);
// Bytes free to the caller on the volume that holds the path; 0 on failure.
double free_space(const std::wstring& path);
// Total bytes of the volume that holds the path; 0 on failure.
double total_space(const std::wstring& path);

}  // namespace os
