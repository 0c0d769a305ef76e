#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// A writer's hold on its file and on the folders that lead to it.
struct WriterClaim {
    FileIdentity file;
    struct Folder {
        int fd = -1;
        FileIdentity identity;
    };
    std::vector<Folder> folders;
};

// A file open for writing is shared for reading only. While one handle writes
// it, no other handle, in this process or another, may open it for writing,
// delete it or move it; readers may still open it. The folders that hold it,
// up to the top folder of its mount, are neither moved nor removed meanwhile,
// so that the writer never goes on at a path no one knows.
//
// Within the process a table of the files open for writing (by device and
// inode) tells; across processes the writer holds an open-file-description
// lock on the whole file, which the others test. The host drops that lock with
// the last handle of the open, also when the writing process is killed. The
// folders are held alike: the table counts the writers below each folder, and
// every writer holds a shared lock on each of its folders (one descriptor a
// level), so that a change of a folder tests that folder alone, however many
// files lie below it.
//
// One table serves the process; its lock is held only around the table and the
// host calls that must not be split from it (the lock taken, the test and the
// delete or rename it guards), never across a copy.
class ShareRule {
  public:
    static ShareRule& instance();

    // Claims the file of a handle just opened for writing at host_path, before
    // anything is changed in it: false when another writer holds it. Then holds
    // the folders of host_path from its own up to top (the mount's host folder,
    // included). What is held is kept in *claim for release().
    [[nodiscard]] bool claim(int fd, const std::string& host_path, const std::string& top,
                             WriterClaim* claim) EXCLUDES(mutex_);
    // Closes a claimed handle and forgets its file and folders, in one step, so
    // that no writer of this process sees them claimed by a closed handle.
    void release(int fd, WriterClaim* claim) EXCLUDES(mutex_);

    // Runs change (a host call that deletes or moves the file or folder at
    // host_path, true on success) unless a writer holds that file, or a file
    // below that folder. *in_use tells which
    // of the two made the result false. No writer of this process can claim
    // the file while the change runs.
    template <class Change>
    [[nodiscard]] bool unless_written(const std::string& host_path, bool* in_use, Change change)
        EXCLUDES(mutex_) {
        MutexLock hold(mutex_);
        *in_use = is_written_locked(host_path);
        return !*in_use && change();
    }

    // Whether a writer, here or in another process, holds the file at the path,
    // or a file below the folder at the path.
    bool is_written(const std::string& host_path) EXCLUDES(mutex_);

  private:
    ShareRule() = default;

    bool is_written_locked(const std::string& host_path) REQUIRES(mutex_);
    void hold_folders_locked(const std::string& host_path, const std::string& top,
                             WriterClaim* claim) REQUIRES(mutex_);

    Mutex mutex_;
    std::set<FileIdentity> writing_ GUARDED_BY(mutex_);
    // Every folder of every writer, once per writer below it.
    std::multiset<FileIdentity> folders_ GUARDED_BY(mutex_);
};

}  // namespace platform
