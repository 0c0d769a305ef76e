#include "audio/mp3/file_writer_mp3.h"

#include <cstring>

#include "core/files/file_ops.h"
#include "core/log/log.h"
#include "core/system/host_error.h"
#include "core/text/text.h"

FileWriterMP3::FileWriterMP3(const std::wstring& path, bool append)
    : FileWriterMP3(std::make_unique<File>(path, append ? FILE_READ_WRITE : FILE_CREATE), path,
                    append) {}

FileWriterMP3::FileWriterMP3(std::unique_ptr<File> file, const std::wstring& path, bool append)
    : file_(std::move(file)), append_(append), path_(path) {
    if (!file_ || !file_->is_open()) {
        // The host's error of the failed open, read before the log can change it.
        u32 error = os::host_error();
        os::log() << "FileWriterMP3 open {" << path_ << "} error=" << error << "\n";
        return;
    }
    if (append_) {
        // New bytes go behind the old ones, and the count starts at the old size.
        if (!file_->seek(file_->size())) {
            u32 error = os::host_error();
            os::log() << "FileWriterMP3 seek error=" << error << "\n";
            ok_ = false;
        }
        bytes_written_.store(s32(file_->tell()), std::memory_order_relaxed);
    }
}

FileWriterMP3::~FileWriterMP3() {
    {
        Lock guard(lock());
        if (ok_ && fill_ > 0)
            // write_checked logs a failure and marks the writer failed.
            (void)write_checked(buffer_, fill_, "FileWriterMP3::~FileWriterMP3");
        fill_ = 0;
    }
    if (!append_ && file_ && file_->is_open() && file_->size() == 0) {
        // A new recording that never got a byte does not remain.
        file_.reset();
        if (!os::delete_file(path_)) {
            os::log() << "FileWriterMP3 os::delete_file failed " << path_ << "\n";
        }
    }
    file_.reset();
}

bool FileWriterMP3::is_ok() {
    Lock guard(lock());
    return ok_ && file_ && file_->is_open();
}

bool FileWriterMP3::file_unlinked() {
    Lock guard(lock());
    return file_ && file_->lost_name();
}

bool FileWriterMP3::write_checked(const u8* bytes, u32 n, const char* where) {
    if (n == 0)
        return true;
    if (file_ && file_->write(bytes, n) == n)
        return true;
    // Read before the log is fetched: fetching it reads the registry.
    u32 error = os::host_error();
    ok_ = false;
    os::log() << where << " error=" << error << "\n";
    return false;
}

void FileWriterMP3::on_data(const Mp3Chunk& chunk) {
    Lock guard(lock());
    if (!is_ok())
        return;
    // The count to write is length; a length beyond the bytes held is cut to them.
    u32 length = chunk.length > 0 ? u32(chunk.length) : 0;
    if (length > chunk.data.size())
        length = chunk.data.size();
    if (length == 0)
        return;
    bytes_written_.fetch_add(s32(length), std::memory_order_relaxed);
    if (fill_ + length > buffer_size) {
        bool written = write_checked(buffer_, fill_, "FileWriterMP3::on_data1");
        fill_ = 0;
        if (!written)
            return;
    }
    if (length > buffer_size) {
        // write_checked logs a failure and marks the writer failed.
        (void)write_checked(chunk.data.bytes(), length, "FileWriterMP3::on_data2");
        return;
    }
    std::memcpy(buffer_ + fill_, chunk.data.bytes(), length);
    fill_ += length;
}

bool FileWriterMP3::finish() {
    Lock guard(lock());
    if (!is_ok())
        return false;
    bool written = write_checked(buffer_, fill_, "FileWriterMP3::finish");
    fill_ = 0;
    return written;
}

void FileWriterMP3::write_through() {
    Lock guard(lock());
    if (!is_ok() || fill_ == 0)
        return;
    // write_checked logs a failure and marks the writer failed.
    (void)write_checked(buffer_, fill_, "FileWriterMP3::write_through");
    fill_ = 0;
}
