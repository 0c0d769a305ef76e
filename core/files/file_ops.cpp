#include "core/files/file_ops.h"

#include "core/log/log.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "core/text/text.h"
#include "platform/device/file_system.h"
#include "platform/system/host_error.h"

namespace os {

bool delete_file(const std::wstring& path) {
    std::wstring native = native_path(path);
    bool deleted = platform::delete_file(native);
    if (!deleted)
        log_sharing_violation("os::delete_file", native);
    return deleted;
}

bool remove_directory(const std::wstring& path) {
    std::wstring native = without_trailing_slash(native_path(path));
    bool removed = platform::remove_directory(native);
    if (!removed)
        log_sharing_violation("os::remove_directory", native);
    return removed;
}

void create_directory(const std::wstring& path) {
    create_native_directory(native_path(path));
}

void create_native_directory(const std::wstring& path) {
    if (path.empty())
        return;
    std::wstring parent = parent_folder(path);
    if (parent.size() < path.size())
        create_native_directory(parent);
    std::wstring folder = without_trailing_slash(path);
    bool result = platform::create_directory(folder);
    log() << "CreateDirectoryW {" << folder << "} result=" << result << "\n";
}

bool file_exists(const std::wstring& path) {
    platform::FindData found;
    return platform::find_file(path, &found);
}

double free_space(const std::wstring& path) {
    std::wstring root = path_root(path);
    if (root.empty())
        return 0;
    std::uint64_t free = 0;
    if (!platform::disk_free_space(native_path(root), &free, nullptr, nullptr))
        return 0;
    return static_cast<double>(free);
}

double total_space(const std::wstring& path) {
    std::uint64_t total = 0;
    if (!platform::disk_free_space(native_path(path), nullptr, &total, nullptr))
        return 0;
    return static_cast<double>(total);
}

void log_sharing_violation(const char* call, const std::wstring& path) {
    u32 error = platform::last_error();
    if (error != platform::ERROR_SHARING_VIOLATION)
        return;
    // The log's own file is opened through File: a log file held by another
    // process must not make the line that says so open it again, for ever.
    static thread_local bool logging = false;
    if (logging)
        return;
    logging = true;
    unsigned host = platform::host_error();
    log() << call << " {" << path << "} sharing violation error=" << error << "\n";
    platform::set_host_error(host);
    platform::set_last_error(error);
    logging = false;
}

}  // namespace os
