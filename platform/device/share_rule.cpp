#include "platform/device/share_rule.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/file_handle.h"

namespace platform {
namespace {

FileIdentity identity_of(const struct stat& st) {
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
}

// The whole file, however long it grows.
struct flock whole_file(short type) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    lock.l_pid = 0;  // open-file-description locks require 0
    return lock;
}

int fcntl_retrying(int fd, int command, struct flock* lock) {
    int result;
    do {
        result = fcntl(fd, command, lock);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Whether another open of the file holds the writer's lock.
bool locked_elsewhere(const std::string& host_path, const FileIdentity& identity) {
    // Non-blocking, so that a pipe put in the file's place cannot hold the test.
    FileHandle fd(
        ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
    if (!fd.is_open())
        return false;  // unreadable: no test possible; the table has answered
    struct stat st;
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || identity_of(st) != identity)
        return false;
    struct flock probe = whole_file(F_WRLCK);
    return fcntl_retrying(fd.get(), F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

}  // namespace

ShareRule& ShareRule::instance() {
    // Never destroyed: handles may be closed by objects that outlive statics.
    static ShareRule* rule = new ShareRule;
    return *rule;
}

bool ShareRule::claim(int fd, FileIdentity* identity) {
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    FileIdentity id = identity_of(st);
    MutexLock hold(mutex_);
    if (writing_.count(id)) {
        errno = EBUSY;
        return false;
    }
    struct flock lock = whole_file(F_WRLCK);
    if (fcntl_retrying(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EAGAIN || errno == EACCES) {
            errno = EBUSY;
            return false;
        }
        // A host file system without such locks (some network and fuse
        // mounts): the file is still written, guarded within this process.
    }
    writing_.insert(id);
    *identity = id;
    return true;
}

void ShareRule::release(int fd, const FileIdentity& identity) {
    MutexLock hold(mutex_);
    ::close(fd);
    writing_.erase(identity);
}

bool ShareRule::is_written(const std::string& host_path) {
    MutexLock hold(mutex_);
    return is_written_locked(host_path);
}

bool ShareRule::is_written_locked(const std::string& host_path) {
    struct stat st;
    if (lstat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FileIdentity id = identity_of(st);
    return writing_.count(id) > 0 || locked_elsewhere(host_path, id);
}

}  // namespace platform
