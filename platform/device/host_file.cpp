#include "platform/device/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/device/device_fs.h"
#include "platform/device/file_system.h"

namespace platform {

HostFile::~HostFile() {
    close();
}

bool HostFile::open(const std::wstring& device_path, OpenMode mode) {
    close();
    std::string path;
    if (!host_path(device_path, &path)) {
        set_last_error(ERROR_INVALID_NAME);
        return false;
    }
    int flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    switch (mode) {
        case OpenMode::read_existing:
            flags |= O_RDONLY;
            break;
        case OpenMode::write_create_always:
            flags |= O_WRONLY | O_CREAT;
            break;
        case OpenMode::write_open_always:
            flags |= O_WRONLY | O_CREAT;
            break;
        case OpenMode::read_write_open_always:
            flags |= O_RDWR | O_CREAT;
            break;
        case OpenMode::read_write_existing:
            flags |= O_RDWR;
            break;
    }
    // Fails keeping the host's error of the call that failed.
    auto fail = [](int fd, std::uint32_t code) {
        int saved = errno;
        if (fd >= 0)
            ::close(fd);
        errno = saved;
        set_last_error(code);
        return false;
    };
    // Non-blocking only while opening, so that a pipe cannot hold the open.
    int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0644);
    if (fd < 0)
        return fail(fd, error_from_host(errno));
    struct stat st;
    if (fstat(fd, &st) != 0)
        return fail(fd, error_from_host(errno));
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return fail(fd, ERROR_ACCESS_DENIED);
    }
    int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
        return fail(fd, error_from_host(errno));
    bool writer = mode != OpenMode::read_existing;
    // The writer's claim comes before the file is emptied: a file that another
    // handle is writing stays as it is.
    Mount mount;
    if (writer && !find_mount(device_path, &mount))
        return fail(fd, ERROR_INVALID_NAME);
    if (writer && !ShareRule::instance().claim(fd, path, mount.host_folder, &claim_))
        return fail(fd, ERROR_SHARING_VIOLATION);
    fd_ = fd;
    writer_ = writer;
    // Emptied only once it is known to be a regular file that no one else writes.
    if (mode == OpenMode::write_create_always && ftruncate(fd, 0) != 0) {
        int saved = errno;
        close();
        errno = saved;
        set_last_error(error_from_host(saved));
        return false;
    }
    set_last_error(ERROR_SUCCESS);
    return true;
}

void HostFile::close() {
    if (fd_ >= 0) {
        if (writer_)
            ShareRule::instance().release(fd_, &claim_);
        else
            ::close(fd_);
    }
    fd_ = -1;
    writer_ = false;
}

std::int64_t HostFile::read(void* destination, std::size_t n) {
    if (fd_ < 0)
        return -1;
    auto* out = static_cast<char*>(destination);
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd_, out + done, n - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return done > 0 ? static_cast<std::int64_t>(done) : -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t HostFile::write(const void* source, std::size_t n) {
    if (fd_ < 0)
        return -1;
    const auto* in = static_cast<const char*>(source);
    std::size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd_, in + done, n - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (put == 0)
            break;
        done += static_cast<std::size_t>(put);
    }
    return static_cast<std::int64_t>(done);
}

bool HostFile::seek(std::int64_t position) {
    if (fd_ < 0 || position < 0)
        return false;
    return lseek(fd_, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(position);
}

std::int64_t HostFile::tell() const {
    if (fd_ < 0)
        return -1;
    return static_cast<std::int64_t>(lseek(fd_, 0, SEEK_CUR));
}

std::int64_t HostFile::size() const {
    if (fd_ < 0)
        return -1;
    struct stat st;
    if (fstat(fd_, &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool HostFile::truncate(std::int64_t size) {
    if (fd_ < 0 || size < 0)
        return false;
    int result;
    do {
        result = ftruncate(fd_, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool HostFile::is_linked() const {
    if (fd_ < 0)
        return false;
    struct stat st;
    return fstat(fd_, &st) == 0 && st.st_nlink > 0;
}

bool HostFile::sync() {
    if (fd_ < 0)
        return false;
    return fsync(fd_) == 0;
}

}  // namespace platform
