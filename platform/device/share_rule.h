#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "platform/system/mutex.h"
#include "platform/system/thread_annotations.h"

namespace platform {

// Which file a host handle or path stands for, whatever its name.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
    bool operator<(const FileIdentity& other) const {
        return std::make_pair(device, inode) < std::make_pair(other.device, other.inode);
    }
};

// A file open for writing is shared for reading only. While one handle writes
// it, no other handle, in this process or another, may open it for writing,
// delete it or move it; readers may still open it.
//
// Within the process a table of the files open for writing (by device and
// inode) tells; across processes the writer holds an open-file-description
// lock on the whole file, which the others test. The host drops that lock with
// the last handle of the open, also when the writing process is killed.
//
// One table serves the process; its lock is held only around the table and the
// host calls that must not be split from it (the lock taken, the test and the
// delete or rename it guards), never across a copy.
class ShareRule {
  public:
    static ShareRule& instance();

    // Claims the file of a handle just opened for writing, before anything is
    // changed in it: false when another writer holds it. The identity is kept
    // for release().
    bool claim(int fd, FileIdentity* identity) EXCLUDES(mutex_);
    // Closes a claimed handle and forgets its file, in one step, so that no
    // writer of this process sees the file claimed by a closed handle.
    void release(int fd, const FileIdentity& identity) EXCLUDES(mutex_);

    // Runs change (a host call that deletes or moves the file at host_path,
    // true on success) unless a writer holds that file. *in_use tells which
    // of the two made the result false. No writer of this process can claim
    // the file while the change runs.
    template <class Change>
    bool unless_written(const std::string& host_path, bool* in_use, Change change)
        EXCLUDES(mutex_) {
        MutexLock hold(mutex_);
        *in_use = is_written_locked(host_path);
        return !*in_use && change();
    }

    // Whether a writer, here or in another process, holds the file at the path.
    bool is_written(const std::string& host_path) EXCLUDES(mutex_);

  private:
    ShareRule() = default;

    bool is_written_locked(const std::string& host_path) REQUIRES(mutex_);

    Mutex mutex_;
    std::set<FileIdentity> writing_ GUARDED_BY(mutex_);
};

}  // namespace platform
