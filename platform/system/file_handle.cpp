#include "platform/system/file_handle.h"

#include <unistd.h>

namespace platform {

FileHandle::~FileHandle() {
    reset();
}

FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other)
        reset(other.release());
    return *this;
}

void FileHandle::reset(int fd) {
    // A close interrupted by a signal has still released the descriptor on Linux,
    // so it is never retried.
    if (fd_ >= 0 && fd_ != fd)
        ::close(fd_);
    fd_ = fd < 0 ? -1 : fd;
}

int FileHandle::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

}  // namespace platform
