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

// Whether another open of the file, or of the folder, holds a writer's lock:
// a file's own writer holds it exclusively, the writers below a folder share it.
bool locked_elsewhere(const std::string& host_path, const FileIdentity& identity, bool folder) {
    // Non-blocking, so that a pipe put in the file's place cannot hold the test.
    int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    if (folder)
        flags |= O_DIRECTORY;
    FileHandle fd(::open(host_path.c_str(), flags));
    if (!fd.is_open())
        return false;  // unreadable: no test possible; the table has answered
    struct stat st;
    if (fstat(fd.get(), &st) != 0 || (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) ||
        identity_of(st) != identity)
        return false;
    struct flock probe = whole_file(F_WRLCK);
    return fcntl_retrying(fd.get(), F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

std::string parent_of(const std::string& host_path) {
    size_t at = host_path.find_last_of('/');
    if (at == std::string::npos)
        return std::string();
    return at == 0 ? std::string("/") : host_path.substr(0, at);
}

}  // namespace

ShareRule& ShareRule::instance() {
    // Never destroyed: handles may be closed by objects that outlive statics.
    static ShareRule* rule = new ShareRule;
    return *rule;
}

bool ShareRule::claim(int fd, const std::string& host_path, const std::string& top,
                      WriterClaim* claim) {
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
    claim->file = id;
    hold_folders_locked(host_path, top, claim);
    return true;
}

void ShareRule::hold_folders_locked(const std::string& host_path, const std::string& top,
                                    WriterClaim* claim) {
    claim->folders.clear();
    // Only folders inside the mount: the walk ends at its top however the path reads.
    if (top.empty() || host_path.compare(0, top.size(), top) != 0)
        return;
    for (std::string folder = parent_of(host_path); folder.size() >= top.size();
         folder = parent_of(folder)) {
        WriterClaim::Folder held;
        held.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        struct stat st;
        if (held.fd >= 0 && fstat(held.fd, &st) == 0) {
            held.identity = identity_of(st);
            // Shared: many writers may lie below one folder. A host without
            // such locks still has the table.
            struct flock lock = whole_file(F_RDLCK);
            fcntl_retrying(held.fd, F_OFD_SETLK, &lock);
            folders_.insert(held.identity);
            claim->folders.push_back(held);
        } else if (held.fd >= 0) {
            ::close(held.fd);
        }
        if (folder.size() == top.size() || folder == "/")
            break;
    }
}

void ShareRule::release(int fd, WriterClaim* claim) {
    MutexLock hold(mutex_);
    ::close(fd);
    writing_.erase(claim->file);
    for (const WriterClaim::Folder& folder : claim->folders) {
        ::close(folder.fd);
        auto it = folders_.find(folder.identity);
        if (it != folders_.end())
            folders_.erase(it);
    }
    claim->folders.clear();
}

bool ShareRule::is_written(const std::string& host_path) {
    MutexLock hold(mutex_);
    return is_written_locked(host_path);
}

bool ShareRule::is_written_locked(const std::string& host_path) {
    struct stat st;
    if (lstat(host_path.c_str(), &st) != 0)
        return false;
    FileIdentity id = identity_of(st);
    if (S_ISDIR(st.st_mode))
        return folders_.count(id) > 0 || locked_elsewhere(host_path, id, true);
    if (!S_ISREG(st.st_mode))
        return false;
    return writing_.count(id) > 0 || locked_elsewhere(host_path, id, false);
}

}  // namespace platform
