#include "core/files/file_info.h"

#include "core/files/file_ops.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "platform/device/file_system.h"

FileInfo::FileInfo(const std::wstring& path)
    : path_(path), attributes_(platform::INVALID_FILE_ATTRIBUTES), last_error_(0) {
    platform::FindData found;
    if (platform::find_file(os::without_trailing_slash(os::native_path(path)), &found)) {
        attributes_ = found.attributes;
        size_ = static_cast<u32>(found.size);
        // A time out of range leaves the fields cleared.
        (void)created_.set_file_time(found.created);
        (void)modified_.set_file_time(found.modified);
    }
    last_error_ = platform::last_error();
}

bool FileInfo::exists() const {
    return attributes_ != platform::INVALID_FILE_ATTRIBUTES;
}

bool FileInfo::move_to(const std::wstring& new_path) {
    std::wstring native = os::native_path(path_);
    bool moved = platform::move_file(native, os::native_path(new_path));
    last_error_ = platform::last_error();
    if (!moved)
        os::log_sharing_violation("FileInfo::move_to", native);
    return moved;
}
