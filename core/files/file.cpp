#include "core/files/file.h"

#include "core/files/file_ops.h"
#include "core/paths/path_macros.h"

File::File(const std::wstring& path, int mode) {
    platform::OpenMode open_mode = mode == FILE_READ     ? platform::OpenMode::read_existing
                                   : mode == FILE_CREATE ? platform::OpenMode::write_create_always
                                   : mode == FILE_APPEND
                                       ? platform::OpenMode::write_open_always
                                       : platform::OpenMode::read_write_open_always;
    std::wstring native = os::native_path(path);
    if (!file_.open(native, open_mode)) {
        os::log_sharing_violation("File::File", native);
        return;
    }
    if (mode == FILE_APPEND) {
        std::int64_t end = file_.size();
        if (end < 0 || !file_.seek(end))
            file_.close();
    }
}

File::~File() {
    file_.close();
}

bool File::is_open() {
    return file_.is_open();
}

u32 File::read(void* destination, u32 n) {
    if (!is_open() || n == 0)
        return 0;
    std::int64_t got = file_.read(destination, n);
    return got < 0 ? 0 : static_cast<u32>(got);
}

u32 File::write(const void* source, u32 n) {
    if (!is_open() || n == 0)
        return 0;
    std::int64_t put = file_.write(source, n);
    return put < 0 ? 0 : static_cast<u32>(put);
}

u32 File::skip(u32 n) {
    if (!is_open() || n == 0)
        return 0;
    std::int64_t before = file_.tell();
    if (before < 0)
        return 0;
    // Sizes read from outside files can be anything: the distance is unsigned,
    // so the position only moves forwards, and it stays within what tell reports.
    constexpr std::int64_t last = 0xFFFFFFFF;
    std::int64_t target = before + static_cast<std::int64_t>(n);
    if (target > last)
        target = before > last ? before : last;
    if (!file_.seek(target))
        return 0;
    return static_cast<u32>(target - before);
}

u32 File::size() {
    if (!is_open())
        return 0;
    std::int64_t size = file_.size();
    return size < 0 ? 0 : static_cast<u32>(size & 0xFFFFFFFF);
}

bool File::seek(u32 position) {
    return is_open() && file_.seek(position);
}

u32 File::tell() {
    if (!is_open())
        return 0;
    std::int64_t position = file_.tell();
    return position < 0 ? 0 : static_cast<u32>(position & 0xFFFFFFFF);
}

bool File::truncate(u32 size) {
    return is_open() && file_.seek(size) && file_.truncate(size);
}

bool File::is_linked() const {
    return file_.is_linked();
}

bool File::lost_name() const {
    return file_.is_open() && !file_.is_linked();
}

bool File::flush() {
    return is_open() && file_.sync();
}
