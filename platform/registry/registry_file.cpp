#include "platform/registry/registry_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/device/host_folders.h"
#include "platform/registry/registry_text.h"

namespace platform {
namespace {

// A registry of settings is a few kilobytes; a file beyond this is not read.
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;

bool write_all(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool copy_file(const std::string& from, const std::string& to) {
    FileHandle in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.is_open())
        return false;
    FileHandle out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    bool ok = out.is_open();
    char buffer[65536];
    while (ok) {
        ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = write_all(out.get(), buffer, static_cast<size_t>(n));
    }
    return ok;
}

}  // namespace

bool RegistryFile::Identity::operator==(const Identity& o) const {
    if (exists != o.exists)
        return false;
    if (!exists)
        return true;
    return device == o.device && inode == o.inode && size == o.size && mtime_sec == o.mtime_sec &&
           mtime_nsec == o.mtime_nsec;
}

namespace {

template <typename Identity>
Identity identity_of(const struct stat& st) {
    Identity id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = static_cast<unsigned long long>(st.st_size);
    id.mtime_sec = st.st_mtim.tv_sec;
    id.mtime_nsec = st.st_mtim.tv_nsec;
    return id;
}

}  // namespace

void RegistryFile::reset(const std::string& folder) {
    folder_ = folder;
    held_.reset();
    identity_ = Identity();
}

std::string RegistryFile::path() const {
    return folder_ + "/" + registry_file_name;
}

bool RegistryFile::unchanged() const {
    ++looks_;
    Identity now;
    struct stat st;
    if (::stat(path().c_str(), &st) == 0)
        now = identity_of<Identity>(st);
    return now == identity_;
}

bool RegistryFile::read(std::string* bytes, std::vector<std::string>* problems) {
    held_.reset();
    identity_ = Identity();
    bytes->clear();
    FileHandle fd(::open(path().c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.is_open())
        return false;
    struct stat st;
    bool readable = ::fstat(fd.get(), &st) == 0;
    if (readable && st.st_size > kMaxFileBytes) {
        problems->push_back(std::string(registry_file_name) +
                            ": the file is larger than 64 MiB; not read");
        readable = false;
    } else if (readable) {
        bytes->resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes->size()) {
            ssize_t n =
                ::pread(fd.get(), &(*bytes)[done], bytes->size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        bytes->resize(done);
    } else {
        problems->push_back(std::string(registry_file_name) + ": cannot be read");
    }
    held_ = std::move(fd);
    if (readable)
        identity_ = identity_of<Identity>(st);
    return true;
}

bool RegistryFile::write(const std::string& text) {
    std::string target = path();
    std::string temp = target + ".tmp";
    FileHandle fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.is_open())
        return false;
    struct stat st;
    if (!write_all(fd.get(), text.data(), text.size()) || ::fstat(fd.get(), &st) != 0 ||
        ::rename(temp.c_str(), target.c_str()) != 0) {
        fd.reset();
        ::unlink(temp.c_str());
        return false;
    }
    held_ = std::move(fd);
    identity_ = identity_of<Identity>(st);
    return true;
}

bool RegistryFile::keep_bad_copy() const {
    return copy_file(path(), path() + ".bad");
}

bool RegistryFile::flush() {
    if (!held_.is_open() || !identity_.exists)
        return true;
    bool ok = ::fsync(held_.get()) == 0;
    FileHandle dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.is_open())
        ok = ::fsync(dir.get()) == 0 && ok;
    return ok;
}

RegistryFileLock::RegistryFileLock(const std::string& folder) {
    // A folder that cannot be made fails the open below.
    (void)make_folders(folder);
    fd_.reset(::open((folder + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!fd_.is_open())
        return;
    while (::flock(fd_.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            fd_.reset();
            return;
        }
    }
}

}  // namespace platform
