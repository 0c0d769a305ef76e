#include "core/paths/path_text.h"

#include "core/paths/path_macros.h"
#include "core/text/text.h"
#include "platform/device/device_fs.h"

namespace os {
namespace {

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

size_t last_separator(const std::wstring& path) {
    return path.find_last_of(L"\\/");
}

size_t extension_dot(const std::wstring& path) {
    size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos)
        return dot;
    size_t slash = last_separator(path);
    if (slash != std::wstring::npos && slash > dot)
        return std::wstring::npos;
    return dot;
}

}  // namespace

std::wstring without_trailing_slash(const std::wstring& path) {
    if (!path.empty() && is_separator(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

std::wstring folder_part(const std::wstring& path) {
    size_t slash = last_separator(path);
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring file_name(const std::wstring& path) {
    size_t slash = last_separator(path);
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring parent_folder(const std::wstring& path) {
    return folder_part(without_trailing_slash(path));
}

std::wstring join_path(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty())
        return name;
    return without_trailing_slash(folder) + L"\\" + name;
}

std::wstring extension(const std::wstring& path) {
    size_t dot = extension_dot(path);
    return dot == std::wstring::npos ? std::wstring() : path.substr(dot + 1);
}

std::wstring strip_extension(const std::wstring& path) {
    size_t dot = extension_dot(path);
    return dot == std::wstring::npos ? path : path.substr(0, dot);
}

std::wstring base_name(const std::wstring& path) {
    return strip_extension(file_name(path));
}

std::wstring normalized_path(const std::wstring& path) {
    return to_lower(without_trailing_slash(expand_path(path)));
}

bool same_path(const std::wstring& a, const std::wstring& b) {
    return normalized_path(a) == normalized_path(b);
}

bool is_inside(const std::wstring& folder, const std::wstring& path) {
    if (path.size() < folder.size())
        return false;
    if (!same_path(path.substr(0, folder.size()), folder))
        return false;
    // A sibling whose name merely begins with the folder's name is not inside.
    return path.size() == folder.size() || folder.empty() || is_separator(folder.back()) ||
           is_separator(path[folder.size()]);
}

std::wstring path_root(const std::wstring& path) {
    platform::Mount mount;
    if (!platform::find_mount(native_path(path), &mount))
        return std::wstring();
    return mount.device_folder == L"\\" ? mount.device_folder : mount.device_folder + L"\\";
}

}  // namespace os
