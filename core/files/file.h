#pragma once

#include <string>

#include "core/base/types.h"
#include "core/files/streams.h"
#include "platform/device/host_file.h"

// The modes of a File (the int argument of its constructor).
enum FileMode : int {
    FILE_READ = 0,        // read; the file must exist
    FILE_CREATE = 1,      // write; created, or emptied when it exists
    FILE_APPEND = 2,      // write; created when missing; the position starts at the end
    FILE_READ_WRITE = 3,  // read and write; created when missing (any other value too)
};

// A file of the device. A file that failed to open behaves as an empty,
// unwritable stream: every operation answers 0 or false.
class File : public SeekableInputStream, public SeekableOutputStream {
  public:
    // The path goes through os::native_path. A failure leaves the file closed.
    // A file open for writing (every mode but FILE_READ) is shared for reading
    // only: until it is closed, no other File opens it for writing and it is
    // neither deleted nor moved, in this process or another. An open refused
    // for that reason leaves the file as it was and is logged.
    File(const std::wstring& path, int mode);
    virtual ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    [[nodiscard]] u32 read(void* destination, u32 n) override;
    // Moves forwards by n (past the end is allowed), never beyond the last
    // position a u32 holds; the distance moved.
    u32 skip(u32 n) override;
    bool is_open() override;
    [[nodiscard]] u32 write(const void* source, u32 n) override;
    // The low 32 bits of the size.
    u32 size() override;
    [[nodiscard]] bool seek(u32 position) override;
    u32 tell() override;

    // Sets the end of the file at size; the position is then that end.
    [[nodiscard]] bool truncate(u32 size);
    // Writes the file's buffers through to storage.
    [[nodiscard]] bool flush();
    // The open file still has a name on its volume (see HostFile::is_linked).
    bool is_linked() const;
    // The file is open but has lost its last name: what is written to it
    // reaches no file anyone can find. False for a file that is not open.
    bool lost_name() const;

  private:
    platform::HostFile file_;
};
