#pragma once

#include <string>

#include "core/files/file.h"
#include "core/files/streams.h"
#include "core/threads/critical_section.h"

// The log's sinks: one that discards, and the log file.
class NullLogStream : public LogStream {
  public:
    void write(const wchar_t*, const wchar_t*) override {}
    void flush() override {}
};

// Writes the text to a file as UTF-16LE; a new or emptied file first gets the
// byte-order mark FF FE. A file that could not be opened makes every write and
// flush do nothing, so logging failures are silent.
class FileLogStream : public LogStream {
  public:
    FileLogStream(const std::wstring& path, int file_mode);
    void write(const wchar_t* begin, const wchar_t* end) override;
    // Writes the file's buffers through to storage.
    void flush() override;

  private:
    File file_;
};

// The log file as os::log hands it out: every switch-on starts an empty file,
// and each write holds a lock, so that lines of different threads do not mix
// within one write.
class LockedFileLogStream : public FileLogStream {
  public:
    explicit LockedFileLogStream(const std::wstring& path);
    // With another mode: FILE_APPEND goes on after what the file holds.
    LockedFileLogStream(const std::wstring& path, int file_mode);
    void write(const wchar_t* begin, const wchar_t* end) override;
    void flush() override;

  private:
    CriticalSection section_;
};
