#include "core/log/log_streams.h"

#include "core/text/utf16.h"

FileLogStream::FileLogStream(const std::wstring& path, int file_mode) : file_(path, file_mode) {
    if (file_.size() == 0) {
        static const u8 mark[2] = {0xFF, 0xFE};
        // A log has nowhere to report its own failure.
        (void)file_.write(mark, 2);
    }
}

void FileLogStream::write(const wchar_t* begin, const wchar_t* end) {
    if (begin >= end)
        return;
    std::string bytes = os::wide_to_utf16le(std::wstring(begin, end));
    (void)file_.write(bytes.data(), static_cast<u32>(bytes.size()));
}

void FileLogStream::flush() {
    // A log has nowhere to report its own failure.
    (void)file_.flush();
}

LockedFileLogStream::LockedFileLogStream(const std::wstring& path)
    : FileLogStream(path, FILE_CREATE) {}

LockedFileLogStream::LockedFileLogStream(const std::wstring& path, int file_mode)
    : FileLogStream(path, file_mode) {}

void LockedFileLogStream::write(const wchar_t* begin, const wchar_t* end) {
    Lock lock(section_);
    FileLogStream::write(begin, end);
}

void LockedFileLogStream::flush() {
    Lock lock(section_);
    FileLogStream::flush();
}
