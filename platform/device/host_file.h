#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/device/share_rule.h"

namespace platform {

// How a file is opened: access, and what happens when it exists or not.
enum class OpenMode {
    read_existing,           // read; the file must exist
    write_create_always,     // write; created, or emptied when it exists
    write_open_always,       // write; created when missing, kept when it exists
    read_write_open_always,  // read and write; created when missing
    read_write_existing,     // read and write; the file must exist
};

// A regular file of the device, opened through the mount table. Only regular
// files open: a folder, a device node, a pipe or a link is refused.
//
// A file opened for writing is shared for reading only (see ShareRule): while
// this handle is open, a second open for writing, a delete or a move of the
// file, or a move or removal of a folder that holds it, fails with
// ERROR_SHARING_VIOLATION; readers may open it.
class HostFile {
  public:
    HostFile() = default;
    ~HostFile();
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    // Sets the thread's last error (platform::last_error): ERROR_SUCCESS, or
    // why the open failed; the host's error stays as the host set it.
    [[nodiscard]] bool open(const std::wstring& device_path, OpenMode mode);
    bool is_open() const { return fd_ >= 0; }
    void close();

    // Reads until n bytes or the end of the file; the count read, -1 on failure.
    [[nodiscard]] std::int64_t read(void* destination, std::size_t n);
    // Writes all n bytes, looping over partial writes; the count written, which
    // is less than n only when the host refused the rest.
    [[nodiscard]] std::int64_t write(const void* source, std::size_t n);
    // Moves to an absolute position (past the end is allowed); false on failure.
    [[nodiscard]] bool seek(std::int64_t position);
    // The position; -1 on failure.
    std::int64_t tell() const;
    // The size; -1 on failure.
    std::int64_t size() const;
    // Sets the end of the file at size; the position is not changed.
    [[nodiscard]] bool truncate(std::int64_t size);
    // Writes the file's data through to storage.
    [[nodiscard]] bool sync();
    // Whether the open file still has a name on its volume: false once every
    // name was removed (its folder deleted, or the file unlinked by a program
    // that does not keep the sharing rule), and for a closed handle. The data
    // written then reaches no file anyone can find.
    bool is_linked() const;

  private:
    int fd_ = -1;
    bool writer_ = false;
    WriterClaim claim_;
};

}  // namespace platform
