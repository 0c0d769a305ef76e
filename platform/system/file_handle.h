#pragma once

namespace platform {

// Owns one host file descriptor and closes it when it goes, so that no early
// return leaks one. Moves, never copies.
class FileHandle {
  public:
    FileHandle() = default;
    // Takes the descriptor (a negative one holds nothing).
    explicit FileHandle(int fd) : fd_(fd < 0 ? -1 : fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool is_open() const { return fd_ >= 0; }
    // The descriptor, -1 when none is held.
    int get() const { return fd_; }
    // Closes the one held and takes fd.
    void reset(int fd = -1);
    // Gives the descriptor up without closing it.
    int release();

  private:
    int fd_ = -1;
};

}  // namespace platform
