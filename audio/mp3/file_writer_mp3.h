#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"
#include "audio/graph/writer_status.h"
#include "core/base/types.h"
#include "core/files/file.h"

// Writes pushed MP3 bytes into a file, gathering the many small coded chunks
// into writes of up to buffer_size bytes (at 32 kbit/s four seconds of sound,
// which the owner's write_through hands to the file far sooner). The first short
// write makes the writer not ok for good; every chunk after it is dropped.
class FileWriterMP3 : public Consumer<Mp3Chunk>, public WriterStatus {
  public:
    static constexpr u32 buffer_size = 16384;

    // Opens path: read-write and kept when appending (new bytes go behind the
    // old ones), else created empty. A file that cannot be opened leaves the
    // writer not ok and is logged with the host's error.
    FileWriterMP3(const std::wstring& path, bool append);
    // The same over a file already opened for path (owned from here on).
    FileWriterMP3(std::unique_ptr<File> file, const std::wstring& path, bool append);
    // Writes what is still buffered; a new file that never got a byte is deleted.
    ~FileWriterMP3() override;

    void on_data(const Mp3Chunk& chunk) override;

    bool is_ok() override;
    s32 bytes_written() override { return bytes_written_.load(std::memory_order_relaxed); }
    // Writes the buffered bytes; true when they and everything before reached the file.
    [[nodiscard]] bool finish() override;
    // Writes the buffered bytes now; nothing when the writer is not ok.
    void write_through() override;
    bool file_unlinked() override;

  private:
    // Writes n bytes; false (logged with where) when the file took fewer.
    [[nodiscard]] bool write_checked(const u8* bytes, u32 n, const char* where) REQUIRES(lock());

    std::unique_ptr<File> file_ GUARDED_BY(lock());
    bool ok_ GUARDED_BY(lock()) = true;
    std::atomic<s32> bytes_written_{0};
    u8 buffer_[buffer_size] GUARDED_BY(lock());
    u32 fill_ GUARDED_BY(lock()) = 0;
    const bool append_;
    const std::wstring path_;
};
