#pragma once

#include <string>

// Taking paths apart and putting them together as text, without touching the
// file system. Both "\" and "/" count as separators.
namespace os {

// The path without its last character when that is a separator (one only).
std::wstring without_trailing_slash(const std::wstring& path);
// Up to and including the last separator; empty when there is none.
std::wstring folder_part(const std::wstring& path);
// After the last separator; the whole text when there is none.
std::wstring file_name(const std::wstring& path);
// The folder that holds the path's last name, with its trailing separator.
std::wstring parent_folder(const std::wstring& path);
// folder + "\" + name without doubling the separator; name alone for no folder.
std::wstring join_path(const std::wstring& folder, const std::wstring& name);
// After the last "." of the file name; empty when the name has none.
std::wstring extension(const std::wstring& path);
// Before the last "." of the file name; the whole text when it has none.
std::wstring strip_extension(const std::wstring& path);
// The file name without its extension.
std::wstring base_name(const std::wstring& path);
// The form in which paths are compared: expanded, lower case, no trailing separator.
std::wstring normalized_path(const std::wstring& path);
bool same_path(const std::wstring& a, const std::wstring& b);
// The path names the folder itself or something inside it. The folder must end
// at a separator of the path: "\Storage Card2" is not inside "\Storage Card".
bool is_inside(const std::wstring& folder, const std::wstring& path);
// The root of the storage that holds the path, with its trailing separator: a
// storage card's folder ("\Storage Card\"), the installed program's folder, or
// "\" for main memory; empty for a path the device refuses.
std::wstring path_root(const std::wstring& path);

}  // namespace os
