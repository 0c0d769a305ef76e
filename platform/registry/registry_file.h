#pragma once

#include <string>
#include <vector>

#include "platform/system/file_handle.h"

namespace platform {

// The registry's file "registry.txt" in one host folder (the device root): how
// it is read, replaced as a whole and made durable, and how the process knows
// whether another one replaced it since.
//
// The version last read or written stays open, so that its identity (device and
// inode) cannot be taken by another file; a replaced file therefore always looks
// changed. Not thread-safe: the store calls it under its own lock, and several
// processes serialise their writes with RegistryFileLock.
class RegistryFile {
  public:
    RegistryFile() = default;
    RegistryFile(const RegistryFile&) = delete;
    RegistryFile& operator=(const RegistryFile&) = delete;

    // Works in that folder from now on and forgets the version held.
    void reset(const std::string& folder);
    const std::string& folder() const { return folder_; }
    std::string path() const;

    // Whether the file on disk is still the version last read or written (also
    // when there was none and still is none). One stat of the file.
    bool unchanged() const;
    // How many times unchanged() looked at the file, for tests that bound the
    // work of an idle loop.
    unsigned long long looks() const { return looks_; }

    // Reads the file. False when it cannot be opened (there is none); true
    // otherwise, with what could be read in bytes: nothing when the file cannot
    // be read or is larger than 64 MiB, which is then added to problems.
    [[nodiscard]] bool read(std::string* bytes, std::vector<std::string>* problems);

    // Writes the text to "registry.txt.tmp" and renames it over the file, so that a
    // kill at any moment leaves the old file or the new one. False when that
    // failed; the version held is then unchanged.
    [[nodiscard]] bool write(const std::string& text);

    // Copies the file to "registry.txt.bad" (a file that could not be read
    // entirely, before it is first rewritten); false when that failed.
    [[nodiscard]] bool keep_bad_copy() const;

    // Syncs the version held and its folder to the disk; true when nothing failed
    // (also when there is no file).
    [[nodiscard]] bool flush();

  private:
    struct Identity {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long mtime_sec = 0, mtime_nsec = 0;
        bool operator==(const Identity& o) const;
    };

    std::string folder_;
    Identity identity_;
    FileHandle held_;
    mutable unsigned long long looks_ = 0;
};

// Holds the exclusive lock on "registry.lock" in the folder (made, with its
// parents, when missing) for its lifetime; every process publishing a change
// holds it from reading the current file to renaming the new one. The lock dies
// with its process.
class RegistryFileLock {
  public:
    explicit RegistryFileLock(const std::string& folder);
    RegistryFileLock(const RegistryFileLock&) = delete;
    RegistryFileLock& operator=(const RegistryFileLock&) = delete;
    bool held() const { return fd_.is_open(); }

  private:
    FileHandle fd_;
};

}  // namespace platform
